// The quote page: each change of an input asks /v1/quote, /v1/compare and
// /v1/curve again (debounced) and shows what they answer.
"use strict";

const DEBOUNCE_MS = 150;
const FIELDS = ["customer", "demand", "energy", "rkva", "tax", "rate", "hours", "method"];
const token = new URLSearchParams(location.hash.slice(1)).get("token");

let pending = 0;
let latest = 0;
let chartUrl = null;
let longestMonthHours = null; // from /v1/family: where every break-even search ends

function $(id) { return document.getElementById(id); }

function money(value) {
  return value === null ? "" : "$" + value.toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
}

function cents(value) { return Math.round(value * 100); }

function requestBody() {
  const body = {};
  for (const name of FIELDS) {
    const value = $(name).value.trim();
    if (value !== "") body[name] = value;
  }
  return body;
}

function headers(accept) {
  const list = { "Content-Type": "application/json", "Accept": accept };
  if (token) list.Authorization = "Bearer " + token;
  return list;
}

async function post(path, body, accept) {
  const response = await fetch(path, { method: "POST", headers: headers(accept), body: JSON.stringify(body) });
  if (!response.ok) {
    let detail = response.statusText;
    try { detail = (await response.json()).detail; } catch (error) { /* not a problem document */ }
    throw new Error(detail);
  }
  return response;
}

function cell(row, text, className) {
  const td = row.insertCell();
  td.textContent = text;
  if (className) td.className = className;
  return td;
}

function showBill(quote) {
  $("bill-rate").textContent = quote.rate_name + ", " + quote.method + " method";
  const body = $("bill-lines").tBodies[0];
  body.replaceChildren();
  for (const line of quote.lines) {
    const row = body.insertRow();
    let label = line.label;
    if (line.block) label += ", block " + line.block;
    if (line.step) label += " step " + line.step;
    cell(row, label);
    cell(row, line.quantity === null ? "" : line.quantity.toLocaleString("en-US") + " " + line.unit, "number");
    cell(row, line.price === null ? "" : line.price + " " + line.price_unit, "number");
    cell(row, money(line.amount), "number");
  }
  $("subtotal").textContent = money(quote.subtotal);
  $("total").textContent = money(quote.total);
  $("average-cost").textContent = quote.average_cost_cents_per_kwh === null ? "-.-" : quote.average_cost_cents_per_kwh.toFixed(1) + " cents/kWh";
  $("minimum-bill").hidden = !quote.minimum_bill;
}

function rateOf(compare, number) {
  const choice = compare.choices.find((c) => c.rate === number);
  return choice ? choice.rate_name : String(number);
}

function showComparison(compare, quote) {
  const body = $("choices").tBodies[0];
  body.replaceChildren();
  const cheapest = compare.choices.find((c) => c.cheapest);
  for (const choice of compare.choices) {
    const row = body.insertRow();
    if (choice.cheapest) row.className = "cheapest";
    cell(row, choice.rate_name);
    cell(row, choice.method);
    if (choice.eligible) {
      cell(row, money(choice.total), "number");
      cell(row, cheapest ? money((cents(choice.total) - cents(cheapest.total)) / 100) : "", "number");
    } else {
      const td = cell(row, "not allowed: " + choice.reason, "reason");
      td.colSpan = 2;
    }
  }
  $("cheapest-rate").textContent = cheapest ? cheapest.rate_name + " " + cheapest.method : "none";
  $("cheapest-total").textContent = cheapest ? money(cheapest.total) : "";
  const saving = cheapest && quote ? cents(quote.total) - cents(cheapest.total) : 0;
  $("saving").textContent = saving > 0 ? "saves " + money(saving / 100) + " against the bill above" : "";
  const list = $("break-evens");
  list.replaceChildren();
  for (const point of compare.break_even) {
    const item = document.createElement("li");
    item.textContent = rateOf(compare, point.rates[0]) + "/" + rateOf(compare, point.rates[1]) + " " + point.method +
      ": " + rateOf(compare, point.cheaper_from) + " cheaper from " + point.energy_kwh.toLocaleString("en-US") +
      " kWh (" + point.hours_use.toFixed(1) + " h)";
    list.append(item);
  }
  if (compare.break_even.length === 0) {
    const item = document.createElement("li");
    item.textContent = longestMonthHours ? "none up to " + longestMonthHours + " hours use" : "none";
    list.append(item);
  }
}

function showChart(svg) {
  if (chartUrl) URL.revokeObjectURL(chartUrl);
  chartUrl = URL.createObjectURL(svg);
  $("chart").src = chartUrl;
}

function showProblem(message) {
  $("problem").textContent = message;
  $("problem").hidden = message === "";
}

async function recalculate() {
  const asked = ++latest;
  const body = requestBody();
  const compareBody = { ...body };
  delete compareBody.rate;
  delete compareBody.method;
  document.body.dataset.state = "busy";
  try {
    const [quote, compare, chart] = await Promise.all([
      post("/v1/quote", body, "application/json").then((r) => r.json()),
      post("/v1/compare", compareBody, "application/json").then((r) => r.json()),
      post("/v1/curve?format=svg", body, "image/svg+xml").then((r) => r.blob()),
    ]);
    if (asked !== latest) return;
    showProblem("");
    showBill(quote);
    showComparison(compare, quote);
    showChart(chart);
  } catch (error) {
    if (asked !== latest) return;
    showProblem(error.message);
  }
  if (asked === latest) document.body.dataset.state = "ready";
}

function schedule() {
  document.body.dataset.state = "pending";
  clearTimeout(pending);
  pending = setTimeout(recalculate, DEBOUNCE_MS);
}

async function downloadPdf() {
  try {
    const response = await post("/v1/quote?format=pdf", requestBody(), "application/pdf");
    const url = URL.createObjectURL(await response.blob());
    const link = document.createElement("a");
    link.href = url;
    link.download = "quote.pdf";
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  } catch (error) {
    showProblem(error.message);
  }
}

async function start() {
  try {
    const response = await fetch("/v1/family", { headers: headers("application/json") });
    if (response.ok) {
      const family = await response.json();
      $("family-name").textContent = family.family;
      longestMonthHours = family.longest_month_hours;
    }
  } catch (error) { /* the quote shows the problem */ }
  $("inputs").addEventListener("input", schedule);
  $("inputs").addEventListener("submit", (event) => { event.preventDefault(); recalculate(); });
  $("download-pdf").addEventListener("click", downloadPdf);
  recalculate();
}

start();
