/*
 * Shows what changes to the present demand and energy would do to the bill, in a window over the
 * worksheet. The figures are worked out once, when WhatIfWindow is built; Run then draws them and
 * waits for a key, again and again, until Escape or F10. The drawing also reads program_.inputs,
 * so these must stay unchanged while the window is open, or labels and figures would disagree.
 */
#include "whatif/whatif_window.h"

#include <string>
#include <string_view>

#include "analysis/what_if.h"
#include "billing/recalculate.h"
#include "compare/comparison_text.h"
#include "help/more_keys_help.h"
#include "platform/keyboard.h"
#include "screen/money_text.h"
#include "state/key_codes.h"
#include "ui/colour_roles.h"
#include "ui/framed_window.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

// The window: inner rectangle columns 5 to 77, rows 11 to 22, as the rate
// comparison's, within what the bill panels redraw when it closes.
constexpr int kLeft = 5;
constexpr int kTop = 11;
constexpr int kRight = 77;
constexpr int kBottom = 22;
constexpr std::size_t kBodyWidth = kRight - kLeft + 3;
constexpr std::size_t kTextWidth = kRight - kLeft + 1;
constexpr int kRuleRow = kTop + 1;
constexpr int kFirstLineRow = kTop + 2;
constexpr int kKeysRow = kBottom + 1;
constexpr std::size_t kAmountEnd = 52;  // amounts end here, right-aligned

constexpr char kRuleCharacter = '\xC4';
constexpr std::string_view kTitle = "WHAT IF";
constexpr std::string_view kNoneText = "none (the field's limit)";

struct KeyHint {
  std::string_view key;
  std::string_view text;
};
constexpr KeyHint kKeys[] = {{"F1:", "help"}, {"ESC:", "close"}};

std::string Padded(std::string text) {
  // resize cuts as well as pads, so the result is exactly kTextWidth characters, which the title's
  // replace relies on.
  text.resize(kTextWidth, ' ');
  return text;
}

// A label, and an amount right-aligned to kAmountEnd, and what follows it.
std::string AmountLine(const std::string& label, const std::string& amount,
                       const std::string& after = {}) {
  std::string line = label;
  // "Bill now" with a 6-character amount is filled to 46, so the amount ends at 52, column 56 of
  // the screen. A pair too long for that is joined without filling.
  if (line.size() + amount.size() < kAmountEnd) line.resize(kAmountEnd - amount.size(), ' ');
  return line + amount + after;
}

std::string OptionalDollars(const std::optional<std::int64_t>& cents) {
  return cents ? DollarsText(*cents) : std::string(kNoneText);
}

class WhatIfWindow {
 public:
  // The limits passed on are the largest numbers the two fields can hold, 999999 kW and 99999999
  // kWh.
  explicit WhatIfWindow(Program& program)
      : program_(program),
        summary_(SummariseWhatIf(
            program.rates, program.inputs, program.settings,
            {LargestWholeNumberOf(FIELD_BILLING_DEMAND), LargestWholeNumberOf(FIELD_ENERGY)})) {}

  void Run() {
    for (;;) {
      Draw();
      const Key key = program_.keyboard().WaitKey();
      if (key.extended && key.code == KEY_F10) return;
      // There is no return here: the next pass draws the window again over whatever the help left.
      if (key.extended && key.code == KEY_F1) ShowMoreKeysHelp(program_);
      if (!key.extended && key.code == KEY_ESCAPE) return;
    }
  }

 private:
  void Write(int row, int column, std::string_view text, std::int16_t role) {
    SetColourRole(program_, role);
    program_.console().WriteAt(row, column, text);
  }

  std::string ChangeHeading(const char* axis, const ChangePoint& point, const char* unit) const {
    std::string line = std::string("Next change in ") + axis + ": ";
    if (!point.found) return line + "none up to the field's limit";
    line += "at " + KwhText(point.at) + " " + unit + ", one more " + unit + " " +
            OptionalDollars(point.priceAfterCents) + " from there";
    return line;
  }

  std::string ChangeDetail(const ChangePoint& point) const {
    // The empty text still takes its row, so the lines below keep their places.
    if (!point.found) return {};
    std::string text = "  ";
    for (const std::string& change :
         PieceChanges(point.before, point.after, program_.state.rateNames)) {
      // A text longer than the two-blank indent already holds a change, so "; " goes only between
      // changes.
      if (text.size() > 2) text += "; ";
      text += change;
    }
    return text;
  }

  void Draw() {
    DrawWindow(program_, kLeft, kTop, kRight, kBottom);
    // The blanks also wipe the rule that DrawWindow put under the first row, so the rule has to be
    // drawn after them.
    for (int row = kTop; row <= kBottom + 1; ++row) {
      Write(row, kLeft - 1, std::string(kBodyWidth, ' '), ROLE_MAIN_TEXT);
    }
    Write(kRuleRow, kLeft - 1, std::string(kBodyWidth, kRuleCharacter), ROLE_FIELD);
    const BillInputs& inputs = program_.inputs;
    std::string title = Padded(std::string(kTitle));
    const std::string customer =
        KwhText(inputs.billingDemandKw) + " kW, " + KwhText(inputs.energyKwh) + " kWh";
    // Right-aligns the inputs in the title: 20 characters go in at index 53 and end at column 77.
    // They must not be longer than kTextWidth, as the unsigned subtraction would wrap.
    title.replace(kTextWidth - customer.size(), customer.size(), customer);
    Write(kTop, kLeft, title, ROLE_FIELD);

    const std::string lines[] = {
        AmountLine("Bill now", DollarsText(summary_.billCents)),
        AmountLine("Next kWh (the bill at " + KwhText(inputs.energyKwh + 1) + " kWh less it)",
                   OptionalDollars(summary_.nextKwhCents)),
        AmountLine("Next kW (the bill at " + KwhText(inputs.billingDemandKw + 1) + " kW less it)",
                   OptionalDollars(summary_.nextKwCents)),
        ChangeHeading("energy", summary_.energyChange, "kWh"),
        ChangeDetail(summary_.energyChange),
        ChangeHeading("demand", summary_.demandChange, "kW"),
        ChangeDetail(summary_.demandChange),
        AmountLine("Shaving " + std::to_string(WHAT_IF_SHAVING_PERCENT) + " % of the demand (to " +
                       KwhText(summary_.shavedDemandKw) + " kW)",
                   DollarsText(summary_.shavedCents),
                   "  saves " + DollarsText(summary_.shavingSavingCents)),
    };
    // The eight lines take rows 13 to 20, which leaves rows 21 and 22 free above the key hints on
    // row 23.
    int row = kFirstLineRow;
    for (const std::string& line : lines) {
      Write(row++, kLeft, Padded(line.substr(0, kTextWidth)), ROLE_MAIN_TEXT);
    }
    int column = kLeft;
    for (const KeyHint& hint : kKeys) {
      Write(kKeysRow, column, hint.key, ROLE_FIELD);
      // "F1:" at column 5 puts "help" at 9, then "ESC:" at 16 and "close" at 21.
      column += static_cast<int>(hint.key.size()) + 1;
      Write(kKeysRow, column, hint.text, ROLE_MAIN_TEXT);
      column += static_cast<int>(hint.text.size()) + 3;
    }
  }

  Program& program_;
  const WhatIfSummary summary_;
};

}  // namespace

void ShowWhatIfWindow(Program& program) {
  WhatIfWindow(program).Run();
  // DrawWindow keeps no copy of what it covers, so this has to follow Run to bring the bill area
  // back.
  RecalculateBill(program);
}

}  // namespace torve
