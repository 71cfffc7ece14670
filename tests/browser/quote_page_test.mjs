// The quote page of `torve serve` in Debian's chromium, driven by
// playwright-core with the system browser (it downloads none): a quote typed
// by keyboard alone, its total, the cheapest rate and the chart read back and
// compared with `torve quote` and `torve compare`, at 360 px and on a desktop.
//   node quote_page_test.mjs TORVE SOURCE_DIR [SCREENSHOT_DIR]
import { spawn, execFileSync } from "node:child_process";
import { accessSync, constants, cpSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";
import { chromium } from "playwright-core";

const [torve, sourceDir, screenshotDir = tmpdir()] = process.argv.slice(2).map((p) => resolve(p));
const scratch = mkdtempSync(join(tmpdir(), "torve-browser-"));
const data = join(scratch, "data");
cpSync(join(sourceDir, "data"), data, { recursive: true, filter: (p) => !p.endsWith(".md") });

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) {
    passed++;
    console.log(`ok: ${name}`);
  } else {
    failed++;
    console.log(`FAILED: ${name} ${detail}`);
  }
}

function onPath(name) {
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    const candidate = join(folder, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch { /* not here */ }
  }
  throw new Error(`${name} is not on PATH`);
}

function startServer() {
  return new Promise((resolvePort, reject) => {
    const server = spawn(torve, ["serve", "--dir", data, "--listen", "127.0.0.1:0"], {
      stdio: ["ignore", "ignore", "pipe"],
    });
    let log = "";
    server.stderr.on("data", (chunk) => {
      log += chunk;
      const found = /on http:\/\/127\.0\.0\.1:(\d+)\//.exec(log);
      if (found) resolvePort({ server, port: Number(found[1]) });
    });
    server.on("exit", (code) => reject(new Error(`torve serve ended (${code}): ${log}`)));
  });
}

function torveJson(...args) {
  return JSON.parse(execFileSync(torve, [...args, "--dir", data, "--format", "json"], { encoding: "utf8" }));
}

function money(value) {
  return "$" + value.toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
}

// Waits until the page has answered what was typed last.
async function settled(page) {
  await page.waitForTimeout(50);
  await page.waitForFunction(() => document.body.dataset.state === "ready");
}

// Types into the field that has the focus, replacing its text.
async function typeField(page, text) {
  await page.keyboard.press("Control+A");
  await page.keyboard.type(text, { delay: 20 });
}

const { server, port } = await startServer();
const browser = await chromium.launch({
  executablePath: onPath("chromium"),
  headless: true,
  args: ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--no-sandbox"],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1500 }, acceptDownloads: true });
  const page = await context.newPage();
  const outside = [];
  page.on("request", (request) => {
    if (!request.url().startsWith(`http://127.0.0.1:${port}/`) && !request.url().startsWith("blob:")) {
      outside.push(request.url());
    }
  });
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  await page.goto(`http://127.0.0.1:${port}/`);
  await settled(page);

  // By keyboard alone: Tab from the page's start to each field in order.
  await page.keyboard.press("Tab");
  await page.keyboard.type("Acme Works");
  await page.keyboard.press("Tab");
  await typeField(page, "600");
  await page.keyboard.press("Tab");
  await typeField(page, "240000");
  await page.keyboard.press("Tab");
  await typeField(page, "12");
  await page.keyboard.press("Tab");
  await typeField(page, "6");
  await settled(page);

  const quote = torveJson("quote", "--customer", "Acme Works", "--demand", "600", "--energy", "240000",
    "--rkva", "12", "--tax", "6");
  const compare = torveJson("compare", "--customer", "Acme Works", "--demand", "600", "--energy", "240000",
    "--rkva", "12", "--tax", "6");
  const cheapest = compare.choices.find((c) => c.cheapest);
  const total = await page.textContent("#total");
  check("the typed quote's total is torve quote's", total === money(quote.total), `${total} vs ${money(quote.total)}`);
  const cheapestShown = await page.textContent("#cheapest-rate");
  check("the cheapest rate is torve compare's", cheapestShown === `${cheapest.rate_name} ${cheapest.method}`,
    `${cheapestShown} vs ${cheapest.rate_name} ${cheapest.method}`);
  const marked = await page.$$eval("#choices tr.cheapest td", (cells) => cells.map((c) => c.textContent));
  check("the comparison marks the cheapest row with its total",
    marked.length >= 3 && marked[2] === money(cheapest.total), JSON.stringify(marked));
  const chart = await page.$eval("#chart", (img) => ({ src: img.src, width: img.naturalWidth, complete: img.complete }));
  check("the chart is the server's SVG, loaded", chart.src.startsWith("blob:") && chart.complete && chart.width > 0,
    JSON.stringify(chart));
  const lineCount = await page.$$eval("#bill-lines tbody tr", (rows) => rows.length);
  check("the bill is itemised as torve quote's lines", lineCount === quote.lines.length, `${lineCount}`);
  await page.screenshot({ path: join(screenshotDir, "quote-page-desktop.png"), fullPage: true });

  // A rate the demand does not allow: the command line's message, on the page.
  await page.keyboard.press("Tab");
  await page.keyboard.press("End");
  await settled(page);
  const problem = await page.textContent("#problem");
  check("a rate the demand does not allow shows the command line's message",
    problem.includes("needs a billing demand of at least"), problem);
  await page.keyboard.press("Home");
  await settled(page);

  // The PDF quote by keyboard: focus the button and press Enter.
  await page.focus("#download-pdf");
  const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
  const pdfPath = join(scratch, "quote.pdf");
  await download.saveAs(pdfPath);
  const head = execFileSync("head", ["-c", "5", pdfPath], { encoding: "latin1" });
  check("the PDF quote downloads", head === "%PDF-", head);

  // 360 px wide: nothing wider than the screen, the total still shown.
  await page.setViewportSize({ width: 360, height: 800 });
  await page.waitForTimeout(100);
  const widths = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth }));
  check("readable at 360 px: no sideways scrolling of the page", widths.scroll <= widths.client, JSON.stringify(widths));
  check("at 360 px the total is visible", await page.isVisible("#total"));
  await page.screenshot({ path: join(screenshotDir, "quote-page-360.png"), fullPage: true });

  check("the page asked no address but the server's", outside.length === 0, outside.join(" "));
  check("the page's script ran without errors", pageErrors.length === 0, pageErrors.join("; "));
} finally {
  await browser.close();
  server.kill("SIGTERM");
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`screenshots: ${readdirSync(screenshotDir).filter((f) => f.startsWith("quote-page")).map((f) => join(screenshotDir, f)).join(" ")}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
