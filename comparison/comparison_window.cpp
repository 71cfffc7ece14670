/*
 * Runs the rate comparison as a keyboard-driven window with two pages, a list of priced options
 * and a map of the cheapest choice. The constructor prices the comparison once; Run then loops,
 * redrawing the whole window, waiting for a key and changing the page or the chosen line. Draw
 * clears the area and hands over to DrawList or DrawMap, which build their lines and write them by
 * colour role. The worksheet's inputs and settings are changed only when a line is taken, which
 * also ends the loop. ShowComparisonWindow recalculates the bill afterwards in either case.
 */
#include "comparison/comparison_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "billing/average_cost.h"
#include "billing/panel_writer.h"
#include "billing/recalculate.h"
#include "compare/cheapest_map.h"
#include "compare/comparison_text.h"
#include "compare/rate_comparison.h"
#include "engine/rate_method.h"
#include "help/more_keys_help.h"
#include "platform/keyboard.h"
#include "screen/money_text.h"
#include "state/bill_result.h"
#include "state/constants.h"
#include "state/key_codes.h"
#include "ui/colour_roles.h"
#include "ui/framed_window.h"

namespace torve {

namespace {

// The window: inner rectangle columns 5 to 77, rows 11 to 22. With its edges
// and shadow it stays within columns 3 to 78 and rows 10 to 24, which the
// bill panels redraw when it closes.
constexpr int kLeft = 5;
constexpr int kTop = 11;
constexpr int kRight = 77;
constexpr int kBottom = 22;
// The text width plus one blank column on each side: 77 - 5 + 3 = 75 columns, from 4 to 78.
constexpr std::size_t kBodyWidth = kRight - kLeft + 3;
// All that the window spans with its top edge and shadow, and the bill's last
// column beside them: its characters blanked first (their colours kept), so
// that nothing of the bill shows through.
constexpr int kSpanTop = kTop - 1;
constexpr int kSpanBottom = kBottom + 2;
constexpr std::size_t kTextWidth = kRight - kLeft + 1;

constexpr int kTitleRow = kTop;
constexpr int kRuleRow = kTop + 1;
constexpr int kFirstLineRow = kTop + 2;
constexpr int kCheapestRow = 20;
constexpr int kFirstPairRow = 21;
constexpr std::size_t kPairRows = 2;
constexpr int kKeysRow = kBottom + 1;

// Columns of an option line, counted from the text's first column.
constexpr std::size_t kMarkColumn = 0;
constexpr std::size_t kRateColumn = 2;
constexpr std::size_t kMethodColumn = 10;
constexpr std::size_t kTotalEnd = 37;  // totals end here, right-aligned
constexpr std::size_t kAverageColumn = 39;
constexpr std::size_t kMinimumColumn = 53;
constexpr std::size_t kSelectedColumn = 58;

constexpr char kCheapestMark = '*';
constexpr char kRuleCharacter = '\xC4';
constexpr std::string_view kListTitle = "RATE COMPARISON";
constexpr std::string_view kMapTitle = "CHEAPEST RATE BY DEMAND AND HOURS USE";
constexpr std::string_view kMinimumText = "MIN";
constexpr std::string_view kSelectedText = "selected";
constexpr std::string_view kAverageHeading = "average ";

// The map page: hours labels, a marker column, the cells and the legend.
constexpr int kMapColumns = 50;
constexpr int kMapRows = 9;
constexpr int kHoursColumn = kLeft;
constexpr int kMarkerColumn = kHoursColumn + 4;
constexpr int kCellsColumn = kMarkerColumn + 1;
constexpr int kLegendColumn = kCellsColumn + kMapColumns + 1;
// Nine map rows from row 13 put the axis on row 22, the last of the inner rectangle; one more map
// row would push it onto the key hints.
constexpr int kAxisRow = kFirstLineRow + kMapRows;
constexpr char kCustomerMarker = '>';

struct KeyHint {
  std::string_view key;
  std::string_view text;
};
constexpr KeyHint kListKeys[] = {{"UP/DOWN:", "choose"},
                                 {"ENTER:", "take"},
                                 {"PGDN:", "map"},
                                 {"F1:", "help"},
                                 {"ESC:", "close"}};
constexpr KeyHint kMapKeys[] = {{"PGUP:", "list"}, {"F1:", "help"}, {"ESC:", "close"}};

enum class Page { kList, kMap };

// Overwrites part of the line without changing its length: text beyond the end is cut off, and a
// column past the end leaves the line as it is. Lines laid out with it therefore stay exactly as
// wide as they were made.
void Place(std::string& line, std::size_t column, std::string_view text) {
  if (column >= line.size()) return;
  line.replace(column, std::min(text.size(), line.size() - column),
               text.substr(0, line.size() - column));
}

// Also cuts a text longer than the width, so that the result fills its row exactly.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

class ComparisonWindow {
 public:
  // The choice starts on the worksheet's own option, or on the cheapest when the worksheet's
  // method matches no option. It stays -1 when no rate is eligible, and Enter, Up and Down then do
  // nothing.
  explicit ComparisonWindow(Program& program)
      : program_(program),
        comparison_(CompareRates(program.rates, program.inputs, program.settings, true)),
        chosen_(comparison_.selected >= 0 ? comparison_.selected : comparison_.cheapest) {}

  // Runs the window until it closes; true when a line was taken.
  bool Run() {
    for (;;) {
      Draw();
      const Key key = program_.keyboard().WaitKey();
      if (key.extended) {
        switch (key.code) {
          case KEY_F10:
            return false;
          case KEY_F1:
            ShowMoreKeysHelp(program_);
            break;
          case KEY_UP:
            MoveChoice(-1);
            break;
          case KEY_DOWN:
            MoveChoice(+1);
            break;
          case KEY_PAGE_DOWN:
            page_ = Page::kMap;
            break;
          case KEY_PAGE_UP:
            page_ = Page::kList;
            break;
          default:
            break;
        }
      } else if (key.code == KEY_ESCAPE) {
        return false;
      } else if (key.code == KEY_TAB) {
        page_ = page_ == Page::kList ? Page::kMap : Page::kList;
      } else if (key.code == KEY_ENTER && page_ == Page::kList && chosen_ >= 0) {
        // Reached from the list page only, so Enter on the map cannot take a line that is not on
        // the screen.
        TakeOption(Option(chosen_), program_.inputs, program_.settings);
        return true;
      }
    }
  }

 private:
  // The index must not be negative: callers test chosen_ or the cheapest against -1 first.
  const RateOption& Option(int index) const {
    return comparison_.options[static_cast<std::size_t>(index)];
  }

  std::string_view RateLabel(std::int16_t rate) const {
    return program_.state.rateNames[static_cast<std::size_t>(rate)];
  }

  std::string OptionName(const RateOption& option) const {
    return std::string(RateLabel(option.rate)) + " " +
           std::string(MethodDisplayName({option.rate, option.method}));
  }

  // Up and Down step through the eligible lines, round from the last to the first.
  void MoveChoice(int step) {
    if (page_ != Page::kList || chosen_ < 0) return;
    const int count = static_cast<int>(comparison_.options.size());
    int index = chosen_;
    // The loop ends because the chosen line is itself eligible: with one eligible line it comes
    // back to where it started.
    do {
      // Adding count keeps the sum from going negative: with 7 lines, Up from 0 gives (0 - 1 + 7)
      // % 7 = 6.
      index = (index + step + count) % count;
    } while (!Option(index).eligible);
    chosen_ = index;
  }

  void Write(int row, int column, std::string_view text, std::int16_t role) {
    SetColourRole(program_, role);
    program_.console().WriteAt(row, column, text);
  }

  // Repaints everything for each key, in an order that matters: blanks, then the frame, then the
  // body's background, then the rule and the page's text, since the later steps write over the
  // earlier ones.
  void Draw() {
    VideoMemory& video = program_.video();
    for (int row = kSpanTop; row <= kSpanBottom; ++row) {
      for (int column = PANEL_FIRST_COLUMN; column <= PANEL_LAST_COLUMN; ++column) {
        video.Put(VideoMemory::Offset(row, column), ' ', video.At(row, column).attribute);
      }
    }
    DrawWindow(program_, kLeft, kTop, kRight, kBottom);
    for (int row = kTop; row <= kBottom + 1; ++row) {
      Write(row, kLeft - 1, std::string(kBodyWidth, ' '), ROLE_MAIN_TEXT);
    }
    Write(kRuleRow, kLeft - 1, std::string(kBodyWidth, kRuleCharacter), ROLE_FIELD);
    if (page_ == Page::kList) {
      // The list's average is the worksheet's, on the subtotal.
      Write(kRuleRow, kLeft + static_cast<int>(kAverageColumn),
            std::string(kAverageHeading) + std::string(AVERAGE_BEFORE_ADJUSTMENT_TEXT), ROLE_FIELD);
      DrawList();
    } else {
      DrawMap();
    }
  }

  void DrawTitle(std::string_view title) {
    std::string line(kTextWidth, ' ');
    Place(line, 0, title);
    const std::string customer =
        KwhText(comparison_.billingDemandKw) + " kW, " + KwhText(comparison_.energyKwh) + " kWh";
    Place(line, kTextWidth - customer.size(), customer);
    Write(kTitleRow, kLeft, line, ROLE_FIELD);
  }

  // Lays the hints out from left to right, one blank after a key and three after its text:
  // "UP/DOWN:" at column 5 puts "choose" at 14 and "ENTER:" at 23.
  void DrawKeys(const KeyHint* hints, std::size_t count) {
    int column = kLeft;
    for (std::size_t i = 0; i < count; ++i) {
      Write(kKeysRow, column, hints[i].key, ROLE_FIELD);
      column += static_cast<int>(hints[i].key.size()) + 1;
      Write(kKeysRow, column, hints[i].text, ROLE_MAIN_TEXT);
      column += static_cast<int>(hints[i].text.size()) + 3;
    }
  }

  std::string OptionLine(int index) const {
    const RateOption& option = Option(index);
    std::string line(kTextWidth, ' ');
    if (index == comparison_.cheapest) line[kMarkColumn] = kCheapestMark;
    Place(line, kRateColumn, RateLabel(option.rate));
    Place(line, kMethodColumn, MethodDisplayName({option.rate, option.method}));
    // An ineligible option was never priced, so its zero amounts must not be shown; the reason
    // ends where the totals end.
    if (!option.eligible) {
      const std::string notFor = "not for " + KwhText(comparison_.billingDemandKw) + " kW";
      Place(line, kTotalEnd - notFor.size(), notFor);
      return line;
    }
    const std::string total = DollarsText(option.payableCents);
    Place(line, kTotalEnd - total.size(), total);
    Place(line, kAverageColumn,
          AverageCostText(option.bill.averageCostCents, option.bill.averageCostShown));
    if (option.bill.minimumBill) Place(line, kMinimumColumn, kMinimumText);
    if (index == comparison_.selected) Place(line, kSelectedColumn, kSelectedText);
    return line;
  }

  // Compares by index before comparing by money, so the selected option is named as such and a
  // different option with an equal total reads as the same. A worksheet total of 12050 cents
  // against 11800 gives "saves" with 250 cents; 11800 against 12050 gives -250, shown as a
  // positive amount "more". Empty when no rate is eligible.
  std::string CheapestLine() const {
    if (comparison_.cheapest < 0) return {};
    std::string line =
        std::string(1, kCheapestMark) + " Cheapest: " + OptionName(Option(comparison_.cheapest));
    if (comparison_.cheapest == comparison_.selected) return line + ", the rate selected";
    // The worksheet's own bill may equal the cheapest, or be lower under a
    // method of DEFAULT.DAT that is neither (its minimum bill).
    const std::int64_t saving = comparison_.savingCents;
    if (saving == 0) return line + ", the same as the rate selected";
    if (saving < 0) return line + ", " + DollarsText(-saving) + " more than the rate selected";
    return line + ", saves " + DollarsText(saving) + " on the rate selected";
  }

  // "Small/Medium standard:" and its break-even energies, the standard and
  // shortcut pairs told as one where their energies agree.
  struct PairText {
    std::string heading;
    std::vector<std::string> items;
  };

  // Turns the pairs into texts, leaving out pairs without a break-even. If the standard and
  // shortcut pairs of two rates both switch to the same rate at 5000 kWh and nowhere else, the
  // standard one is headed "both methods" and the shortcut one is skipped; if anything differs,
  // each keeps its own heading.
  std::vector<PairText> PairTexts() const {
    std::vector<PairText> texts;
    const std::vector<RatePair>& pairs = comparison_.pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const RatePair& pair = pairs[i];
      if (pair.breakEvens.empty()) continue;
      // Compares addresses to pass over the pair itself, which would otherwise match and make
      // every pair look shared.
      const bool shared = std::any_of(pairs.begin(), pairs.end(), [&pair](const RatePair& other) {
        return &other != &pair && other.firstRate == pair.firstRate &&
               other.secondRate == pair.secondRate && SameEnergies(other, pair);
      });
      if (shared && pair.method != METHOD_STANDARD) continue;
      PairText text;
      text.heading = std::string(RateLabel(pair.firstRate)) + "/" +
                     std::string(RateLabel(pair.secondRate)) + " " +
                     (shared ? std::string("both methods")
                             : std::string(MethodDisplayName({pair.firstRate, pair.method}))) +
                     ":";
      for (const BreakEvenEnergy& breakEven : pair.breakEvens) {
        text.items.push_back(std::string(RateLabel(breakEven.cheaperFrom)) + " from " +
                             KwhText(breakEven.energyKwh) + " kWh (" +
                             HoursText(breakEven.hoursUse) + " h)");
      }
      texts.push_back(std::move(text));
    }
    return texts;
  }

  // Both lists must agree in length and order, and in the rate that becomes cheaper as well as the
  // energy: the same energy with the rates the other way round is a different result.
  static bool SameEnergies(const RatePair& a, const RatePair& b) {
    if (a.breakEvens.size() != b.breakEvens.size()) return false;
    for (std::size_t i = 0; i < a.breakEvens.size(); ++i) {
      if (a.breakEvens[i].energyKwh != b.breakEvens[i].energyKwh ||
          a.breakEvens[i].cheaperFrom != b.breakEvens[i].cheaperFrom) {
        return false;
      }
    }
    return true;
  }

  // One line of the pairs' texts: a heading (or the indent of a wrapped line)
  // and the break-even energies that follow it.
  struct PairLine {
    std::string start;
    std::vector<std::string> items;
    bool wraps = false;  // the pair goes on on the next line
    // The count of hidden energies takes the place of the trailing comma: two items with 3 hidden
    // end in ", +3 more", and with no items left the count follows the start directly.
    std::string Text(std::size_t hidden = 0) const {
      std::string text = start;
      for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? " " : ", ") + items[i];
      if (hidden > 0) {
        text += (items.empty() ? " +" : ", +") + std::to_string(hidden) + " more";
      } else if (wraps) {
        text += ",";
      }
      return text;
    }
  };

  // The pairs' texts in at most kPairRows lines, each pair from the start of
  // a line and wrapping onto the next; the last line counts the energies of
  // every pair that does not fit.
  std::vector<std::string> PairLines() const {
    const std::vector<PairText> texts = PairTexts();
    // Having no texts can mean two things, told apart here: no pairs at all, or pairs without a
    // break-even.
    if (texts.empty()) {
      return {comparison_.pairs.empty()
                  ? "Break-even: none, one rate only for " + KwhText(comparison_.billingDemandKw) +
                        " kW."
                  : "Break-even: none, the cheaper rate stays the same up to " +
                        std::to_string(HOURS_IN_LONGEST_MONTH) + " h."};
    }
    std::vector<PairLine> lines;
    std::size_t total = 0;
    for (const PairText& text : texts) {
      lines.push_back({text.heading, {}, false});
      for (const std::string& item : text.items) {
        ++total;
        PairLine& line = lines.back();
        // The 2 is the comma and blank before the item: a line of 50 characters takes an item of
        // 21 (73 in all) but not one of 22. The first item goes in whatever its length, so that no
        // line is left without one.
        if (line.items.empty() || line.Text().size() + 2 + item.size() <= kTextWidth) {
          line.items.push_back(item);
          continue;
        }
        // Must come before push_back, which may move the lines in memory and leave the reference
        // invalid.
        line.wraps = true;
        lines.push_back({" ", {item}, false});  // indented by two with the item's blank
      }
    }
    if (lines.size() > kPairRows) lines.resize(kPairRows);
    std::size_t shown = 0;
    for (const PairLine& line : lines) shown += line.items.size();
    PairLine& last = lines.back();
    // Dropping an item raises the hidden count, so the width is measured afresh each time: "+2
    // more" becomes "+3 more" with one item fewer. When everything is shown, nothing is dropped.
    while (shown < total && !last.items.empty() && last.Text(total - shown).size() > kTextWidth) {
      last.items.pop_back();
      --shown;
    }
    std::vector<std::string> rows;
    for (const PairLine& line : lines) {
      rows.push_back(&line == &last ? line.Text(total - shown) : line.Text());
    }
    return rows;
  }

  void DrawList() {
    DrawTitle(kListTitle);
    const int count = static_cast<int>(comparison_.options.size());
    for (int index = 0; index < count; ++index) {
      const std::int16_t role = index == chosen_         ? ROLE_EDIT
                                : Option(index).eligible ? ROLE_FIELD
                                                         : ROLE_MAIN_TEXT;
      Write(kFirstLineRow + index, kLeft, OptionLine(index), role);
    }
    Write(kCheapestRow, kLeft, Padded(CheapestLine(), kTextWidth), ROLE_FIELD);
    const std::vector<std::string> pairs = PairLines();
    for (std::size_t row = 0; row < kPairRows; ++row) {
      Write(kFirstPairRow + static_cast<int>(row), kLeft,
            Padded(row < pairs.size() ? pairs[row] : std::string(), kTextWidth), ROLE_MAIN_TEXT);
    }
    DrawKeys(kListKeys, std::size(kListKeys));
  }

  void DrawMap() {
    // The map is computed on the first visit and kept. It stays valid because the window changes
    // the inputs only in the step that closes it.
    if (!map_) {
      map_ = MapCheapestRates(program_.rates, program_.inputs, program_.settings, kMapColumns,
                              kMapRows);
    }
    const CheapestMap& map = *map_;
    DrawTitle(kMapTitle);
    for (std::size_t row = 0; row < map.cells.size(); ++row) {
      const int screenRow = kFirstLineRow + static_cast<int>(row);
      std::string hours = std::to_string(map.hoursUse[row]);
      // Pads to three places, "50" becoming " 50"; the min keeps the unsigned subtraction from
      // wrapping round for a longer number.
      hours.insert(0, 3 - std::min<std::size_t>(hours.size(), 3), ' ');
      Write(screenRow, kHoursColumn, hours + "h", ROLE_MAIN_TEXT);
      const bool customerRow = static_cast<int>(row) == map.customerRow;
      if (customerRow) Write(screenRow, kMarkerColumn, std::string(1, kCustomerMarker), ROLE_FIELD);
      Write(screenRow, kCellsColumn, map.cells[row], ROLE_FIELD);
      // Written after the row of cells, so that the customer's own cell shows in the edit colour
      // on top of it.
      if (customerRow) {
        const auto column = static_cast<std::size_t>(map.customerColumn);
        Write(screenRow, kCellsColumn + map.customerColumn, map.cells[row].substr(column, 1),
              ROLE_EDIT);
      }
    }
    Write(kAxisRow, kHoursColumn, "kW", ROLE_MAIN_TEXT);
    Write(kAxisRow, kCellsColumn, DemandAxisText(map), ROLE_MAIN_TEXT);

    // One row counter runs through the options, the ties and the customer's line, so an added
    // entry pushes the rest down.
    int legendRow = kFirstLineRow;
    for (const RateOption& option : comparison_.options) {
      const std::string entry =
          std::string(1, MapLetter(option.rate, option.method)) + " " + OptionName(option);
      Write(legendRow++, kLegendColumn, entry, ROLE_MAIN_TEXT);
    }
    for (const std::string_view tie : MAP_METHOD_TIE_TEXT) {
      Write(legendRow++, kLegendColumn, tie, ROLE_MAIN_TEXT);
    }
    const std::string you =
        std::string(1, kCustomerMarker) + " you: " + KwhText(comparison_.billingDemandKw) + " kW";
    Write(legendRow, kLegendColumn, you, ROLE_FIELD);
    DrawKeys(kMapKeys, std::size(kMapKeys));
  }

  Program& program_;
  // Priced once at construction; must be declared before chosen_, whose initialiser reads it.
  RateComparison comparison_;
  std::optional<CheapestMap> map_;
  // Index of an eligible option, or -1 for none.
  int chosen_;
  Page page_ = Page::kList;
};

}  // namespace

// Run's result is not needed: the window has covered the bill area, which has to be redrawn
// whether or not a line was taken.
void ShowComparisonWindow(Program& program) {
  ComparisonWindow window(program);
  window.Run();
  RecalculateBill(program);
}

}  // namespace torve
