// The rows of batch's JSON Lines: each object written member by member, by
// name, the quote's members and the row's own merged with the cells passed
// through.
#include <algorithm>
#include <array>
#include <vector>

#include "cli/batch_rows.h"
#include "cli/json_writer.h"
#include "cli/quote_json.h"
#include "engine/rate_method.h"

namespace torve::cli {

namespace {

// What a row's own members are written from.
struct RowFacts {
  const BillRequest* batch;  // null for a refused row
  const BatchRow& row;
  std::string_view status;
  std::string_view message;
  // Null unless the row is compared. WriteCheapest and WriteBest read it without a check, so
  // MembersByName lists them only when its compared argument is true.
  const ComparedChoice* compared;
};

std::string_view Cell(const BatchRow& row, BatchColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

using RowWrite = void (*)(JsonWriter& json, std::string_view name, const RowFacts& facts);

void WriteLine(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  json.PlainKey(name).Integer(facts.row.line);
}
void WritePeriod(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  json.PlainKey(name).String(Cell(facts.row, COLUMN_PERIOD));
}
void WriteCustomer(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  json.PlainKey(name).String(Cell(facts.row, COLUMN_CUSTOMER));
}
void WriteStatus(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  json.PlainKey(name).String(facts.status);
}
void WriteMessage(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  json.PlainKey(name).String(facts.message);
}
void WriteSchemaVersion(JsonWriter& json, std::string_view name, const RowFacts&) {
  json.PlainKey(name).Integer(SCHEMA_VERSION);
}
void WriteCheapest(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  json.PlainKey(name).Bool(facts.compared->cheapest);
}
// Dereferences both pointers of RowFacts, so it can stand only in the table of a row that is
// billed and compared.
void WriteBest(JsonWriter& json, std::string_view name, const RowFacts& facts) {
  const ComparedChoice& compared = *facts.compared;
  // The inner members are put in name order by hand: the sort in MembersByName reaches only the
  // outer ones.
  json.PlainKey(name).BeginObject();
  json.PlainKey("method").String(MethodKey({compared.bestRate, compared.bestMethod}));
  json.PlainKey("rate").Integer(compared.bestRate);
  json.PlainKey("rate_name").String(RateScheduleName(*facts.batch, compared.bestRate));
  json.PlainKey("saving").Number(CentsNumber(compared.savingCents));
  json.PlainKey("total").Number(CentsNumber(compared.bestCents));
  json.EndObject();
}

// A member of a row's object: one of the quote's or one of the row's own.
struct RowMember {
  std::string_view name;
  // WriteRowObject calls this when it is set and own otherwise, without testing own, so an entry
  // needs one of the two.
  QuoteMember::Write quote = nullptr;
  RowWrite own = nullptr;
};

struct RowMembers {
  std::vector<RowMember> members;  // by name
  // The names of members in the same order, kept apart so that a binary search can run on plain
  // views.
  std::vector<std::string_view> names;
};

// Builds the member table for one kind of row. compared counts only together with billed; a
// refused row has one fixed set.
RowMembers MembersByName(bool billed, bool compared) {
  RowMembers result;
  std::vector<RowMember>& members = result.members;
  if (billed) {
    // The quote's members bring no own writer. The customer is not added on this side: its cell
    // travels in the QuoteFacts instead.
    for (const QuoteMember& member : QuoteMembers()) members.push_back({member.name, member.write});
    members.push_back({"line", nullptr, WriteLine});
    members.push_back({"period", nullptr, WritePeriod});
    members.push_back({"status", nullptr, WriteStatus});
    members.push_back({"message", nullptr, WriteMessage});
    if (compared) {
      members.push_back({"cheapest", nullptr, WriteCheapest});
      members.push_back({"best", nullptr, WriteBest});
    }
  } else {
    members = {{SCHEMA_VERSION_MEMBER, nullptr, WriteSchemaVersion},
               {"line", nullptr, WriteLine},
               {"customer", nullptr, WriteCustomer},
               {"period", nullptr, WritePeriod},
               {"status", nullptr, WriteStatus},
               {"message", nullptr, WriteMessage}};
  }
  // WriteRowObject relies on this order twice, for its binary search in names and for its merge
  // with the passed cells. A member added above may therefore stand anywhere in its list.
  std::sort(members.begin(), members.end(),
            [](const RowMember& a, const RowMember& b) { return a.name < b.name; });
  for (const RowMember& member : members) result.names.push_back(member.name);
  return result;
}

// The row's object: ours and the passed-through cells by name; a passed cell
// whose name is one of ours, or of a passed cell before it, is left out.
void WriteRowObject(std::string& out, const RowMembers& ours, const QuoteFacts* quote,
                    const RowFacts& facts) {
  const BatchRow& row = facts.row;
  // Cells and names come as two spans; the shorter one bounds the index into both.
  const std::size_t passedCount = std::min(row.passedThrough.size(), row.passedThroughNames.size());
  std::vector<std::size_t> passed;
  if (passedCount > 0) {
    for (std::size_t i = 0; i < passedCount; ++i) {
      // One of our members wins over a passed cell of the same name, so the object does not get
      // that key twice.
      if (!std::binary_search(ours.names.begin(), ours.names.end(),
                              std::string_view(row.passedThroughNames[i]))) {
        passed.push_back(i);
      }
    }
    // Indexes are sorted, not cells, so each name stays tied to its cell. The sort must be stable
    // for the first of equal names to come first: columns note, area, note are 0, 1, 2 and become
    // 1, 0, 2.
    std::stable_sort(passed.begin(), passed.end(), [&](std::size_t a, std::size_t b) {
      return row.passedThroughNames[a] < row.passedThroughNames[b];
    });
    // Equal names now stand side by side, and unique keeps the first of each run: 1, 0, 2 from
    // above becomes 1, 0, the later note dropped.
    passed.erase(std::unique(passed.begin(), passed.end(),
                             [&](std::size_t a, std::size_t b) {
                               return row.passedThroughNames[a] == row.passedThroughNames[b];
                             }),
                 passed.end());
  }
  JsonWriter json(out);
  json.BeginObject();
  auto next = passed.begin();
  // One step of the merge: writes the passed cells whose names sort before name. next is captured
  // by reference and only moves forward, so each cell is written once over the whole loop. With
  // ours line and status, a passed note goes out between them.
  const auto writePassedBefore = [&](std::string_view name) {
    for (; next != passed.end() && std::string_view(row.passedThroughNames[*next]) < name; ++next) {
      json.Key(row.passedThroughNames[*next]).String(row.passedThrough[*next]);
    }
  };
  for (const RowMember& member : ours.members) {
    writePassedBefore(member.name);
    if (member.quote != nullptr) {
      member.quote(json, member.name, *quote);
    } else {
      member.own(json, member.name, facts);
    }
  }
  // What is left sorts after the last of our names.
  for (; next != passed.end(); ++next) {
    json.Key(row.passedThroughNames[*next]).String(row.passedThrough[*next]);
  }
  json.EndObject();
  // JSON Lines ends each object with one newline.
  out += '\n';
}

}  // namespace

void AppendBatchJsonRow(std::string& out, const BillRequest& batch, const BatchRow& row,
                        const BillInputs& inputs, const ProgramSettings& settings,
                        const BillResult& bill, std::string_view warning,
                        const ComparedChoice* compared) {
  // Each table is built on the first call and then only read; the language makes that first
  // initialisation happen once even when threads meet here.
  static const RowMembers kBilled = MembersByName(true, false);
  static const RowMembers kCompared = MembersByName(true, true);
  const QuotedBill quote = QuotedBillOf(batch.family.rates, inputs, settings, bill);
  const QuoteFacts facts{batch, quote, Cell(row, COLUMN_CUSTOMER), MemberOrder::kByName};
  WriteRowObject(out, compared != nullptr ? kCompared : kBilled, &facts,
                 {&batch, row, BATCH_STATUS_OK, warning, compared});
}

void AppendRefusedJsonRow(std::string& out, const BatchRow& row, std::string_view why) {
  // This table holds only the row's own members, and none of them reads batch, compared or the
  // quote, which is why all three can be null below.
  static const RowMembers kRefused = MembersByName(false, false);
  WriteRowObject(out, kRefused, nullptr, {nullptr, row, BATCH_STATUS_REFUSED, why, nullptr});
}

}  // namespace torve::cli
