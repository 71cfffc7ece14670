/*
 * Streams a feed through expat and hands each interval reading on to the accumulator of its meter,
 * in thousandths of a watt-hour or var-hour. Start pushes an element on a stack and resets what it
 * is about to fill; End acts on the collected text, using the stack to tell where the element
 * stood. EndEntry stores a finished entry under a key cut from its self link, and ResolveChannel
 * later follows those keys from a block to its MeterReading, ReadingType and UsagePoint. Hence
 * those entries must already be stored when the first reading of a block ends. An exception raised
 * inside a callback is kept in failure_ and raised again from Parse.
 */
#include "meter/espi_reader.h"

#include <expat.h>

#include <charconv>
#include <memory>
#include <unordered_map>

#include "meter/meter_error.h"

namespace torve::meter {

namespace {

// ReadingType units (IEC 61968-9 UnitSymbolKind) and directions the reader takes.
constexpr int kUomWattHours = 72;
constexpr int kUomWatts = 38;
constexpr int kUomVarHours = 73;
constexpr int kUomVars = 63;
constexpr int kFlowNone = 0;
constexpr int kFlowForward = 1;   // delivered to the customer
constexpr int kFlowReverse = 19;  // received from the customer
constexpr int kAccumulationNone = 0;
constexpr int kAccumulationDelta = 4;
constexpr int kAccumulationIndicating = 6;
constexpr std::uint32_t kNoDstRule = 0xFFFFFFFF;

// The order matters: WantsText takes everything from kDuration on as an element whose text is
// read. A new element without text belongs above kDuration, one with text below it.
enum class Element {
  kOther,
  kEntry,
  kLink,
  kTitle,
  kUsagePoint,
  kMeterReading,
  kReadingType,
  kIntervalBlock,
  kLocalTimeParameters,
  kIntervalReading,
  kTimePeriod,
  kDuration,
  kStart,
  kValue,
  kUom,
  kPowerOfTen,
  kIntervalLength,
  kFlowDirection,
  kAccumulation,
  kTzOffset,
  kDstOffset,
  kDstStartRule,
  kDstEndRule,
};

// Names arrive from the parser as "namespace-URI|local-name"; no local name holds '|'.
constexpr char kNamespaceSeparator = '|';
constexpr std::string_view kAtomNamespace = "http://www.w3.org/2005/Atom";
constexpr std::string_view kEspiNamespace = "http://naesb.org/espi";

// One row of the lookup table: a local name, the element it stands for, and the namespace in which
// the name counts.
struct ElementName {
  std::string_view name;
  Element element;
  bool atom;  // else ESPI
};
// The readings' elements first: they are most of a feed.
constexpr ElementName kElements[] = {
    {"IntervalReading", Element::kIntervalReading, false},
    {"timePeriod", Element::kTimePeriod, false},
    {"duration", Element::kDuration, false},
    {"start", Element::kStart, false},
    {"value", Element::kValue, false},
    {"entry", Element::kEntry, true},
    {"link", Element::kLink, true},
    {"title", Element::kTitle, true},
    {"UsagePoint", Element::kUsagePoint, false},
    {"MeterReading", Element::kMeterReading, false},
    {"ReadingType", Element::kReadingType, false},
    {"IntervalBlock", Element::kIntervalBlock, false},
    {"LocalTimeParameters", Element::kLocalTimeParameters, false},
    {"uom", Element::kUom, false},
    {"powerOfTenMultiplier", Element::kPowerOfTen, false},
    {"intervalLength", Element::kIntervalLength, false},
    {"flowDirection", Element::kFlowDirection, false},
    {"accumulationBehaviour", Element::kAccumulation, false},
    {"tzOffset", Element::kTzOffset, false},
    {"dstOffset", Element::kDstOffset, false},
    {"dstStartRule", Element::kDstStartRule, false},
    {"dstEndRule", Element::kDstEndRule, false},
};

// Both views can point into the string expat passed to the callback, so they are good only until
// that callback returns. Start uses them up at once.
struct ExpandedName {
  std::string_view space;  // empty: no namespace
  std::string_view local;
};

// The separator after the URI is tested too, so a longer URI that merely begins with this one does
// not match.
bool InNamespace(const char* expanded, std::string_view space) {
  return std::char_traits<char>::compare(expanded, space.data(), space.size()) == 0 &&
         expanded[space.size()] == kNamespaceSeparator;
}

// The two namespaces a feed's elements are in are told by their start, without
// measuring the whole name first.
ExpandedName SplitName(const char* expanded) {
  for (const std::string_view space : {kEspiNamespace, kAtomNamespace}) {
    if (InNamespace(expanded, space)) return {space, expanded + space.size() + 1};
  }
  // Any other namespace is cut at the last separator. Without one the element is in no namespace,
  // and expat passes its bare name.
  const std::string_view name(expanded);
  const std::size_t separator = name.rfind(kNamespaceSeparator);
  if (separator == std::string_view::npos) return {{}, name};
  return {name.substr(0, separator), name.substr(separator + 1)};
}

// A linear search in table order. Length and first letter are compared before the whole name,
// which dismisses nearly every wrong row cheaply. The length test comes first, so local[0] is not
// read from an empty name.
const ElementName* KnownName(std::string_view local) {
  for (const ElementName& known : kElements) {
    if (known.name.size() == local.size() && known.name[0] == local[0] && known.name == local)
      return &known;
  }
  return nullptr;
}

bool IsResource(Element element) {
  return element == Element::kUsagePoint || element == Element::kMeterReading ||
         element == Element::kReadingType || element == Element::kIntervalBlock ||
         element == Element::kLocalTimeParameters;
}

// Only the text of these elements is stored. kTitle stands apart because it is declared ahead of
// kDuration.
bool WantsText(Element element) {
  return element == Element::kTitle || element >= Element::kDuration;
}

// "…/UsagePoint/1/MeterReading/2/IntervalBlock/3" -> "UsagePoint/1/MeterReading/2" for
// the kind "MeterReading/": the resource's path from the usage point, whatever
// prefix (RetailCustomer, Subscription, a host) the feed writes before it.
std::string ResourceKey(std::string_view href, std::string_view kind, bool fromUsagePoint) {
  // The last occurrence counts, so a prefix that happens to hold the same word does no harm. A
  // link without the kind gives an empty key, which callers take as "not this sort of link".
  const std::size_t at = href.rfind(kind);
  if (at == std::string_view::npos) return {};
  // The key stops at the slash after the identifier, or at the end of the link if nothing follows.
  // "/espi/ReadingType/7" for "ReadingType/" gives "ReadingType/7".
  std::size_t end = href.find('/', at + kind.size());
  if (end == std::string_view::npos) end = href.size();
  std::size_t begin = at;
  if (fromUsagePoint) {
    // Searches backwards from the kind, so the nearest usage point before it opens the key. This
    // keeps MeterReading/1 of two usage points apart.
    begin = href.rfind("UsagePoint/", at);
    if (begin == std::string_view::npos) return {};
  }
  return std::string(href.substr(begin, end - begin));
}

// An absent element stays empty here and is told apart from a written zero; ResolveChannel chooses
// what absence means for each.
struct ReadingTypeData {
  std::optional<std::int64_t> uom, powerOfTen, intervalLength, flow, accumulation;
};
// localTimeKey stays empty when the entry links to no LocalTimeParameters; MeterOf then falls back
// on the feed's only zone, if there is just one.
struct UsagePointData {
  std::string title;
  std::string localTimeKey;
};
struct MeterReadingData {
  std::string usagePointKey;
  std::string readingTypeKey;
};

enum class ChannelKind { kDelivered, kReceived, kReactive };
// What the readings of one MeterReading need, worked out once by ResolveChannel. The meter belongs
// to the MeterSet. An intervalLength of 0 means that none was declared, and Reading then leaves
// the duration uncompared.
struct Channel {
  MeterAccumulator* meter = nullptr;
  ChannelKind kind = ChannelKind::kDelivered;
  bool power = false;  // W or VAr: each reading is the interval's average
  std::int64_t powerOfTen = 0;
  std::int64_t intervalLength = 0;
};

// Serves one feed. It is also the InputPlace given to the accumulators, so their error messages
// carry the line expat has reached.
class EspiParser : public InputPlace {
 public:
  EspiParser(ChunkedInput& input, MeterSet& meters, const MeterOptions& options)
      : input_(input), meters_(meters), parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)) {
    if (!parser_) throw std::bad_alloc();
    // Expat keeps this address and hands it to every callback, so the object must stay where it
    // was constructed.
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &EspiParser::OnStart, &EspiParser::OnEnd);
    XML_SetCharacterDataHandler(parser_.get(), &EspiParser::OnText);
    // With a zone from the options, MeterOf never consults the feed's own zones, and a feed
    // without LocalTimeParameters can be read.
    if (options.zone) overrideZone_ = std::make_shared<const TimeZone>(*options.zone);
  }

  void Run() {
    std::string_view chunk;
    bool any = false;
    // A chunk may end anywhere, even inside a tag or a character; expat keeps the unfinished part
    // for the next call.
    while (input_.Next(chunk)) {
      any = true;
      Parse(chunk.data(), chunk.size(), false);
    }
    // The empty last piece tells expat that the document is over. Without it a feed cut off inside
    // an element would pass as complete.
    Parse("", 0, true);
    if (!any) throw DataProblem(input_.name() + ": the input is empty");
    if (!sawFeed_) throw DataProblem(input_.name() + ": no Atom entries: not a Green Button feed");
  }

  std::string Text() const override {
    return input_.name() + " line " + std::to_string(XML_GetCurrentLineNumber(parser_.get()));
  }

 private:
  struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
  };

  void Parse(const char* data, std::size_t size, bool last) {
    if (XML_Parse(parser_.get(), data, static_cast<int>(size), last ? 1 : 0) != XML_STATUS_OK) {
      // Stopping the parser also makes XML_Parse fail, so the stored exception is looked at first.
      // Otherwise a bad reading would be reported as broken XML.
      if (failure_) std::rethrow_exception(failure_);
      throw DataProblem(Text() + " column " +
                        std::to_string(XML_GetCurrentColumnNumber(parser_.get())) +
                        ": broken XML: " + XML_ErrorString(XML_GetErrorCode(parser_.get())));
    }
  }

  static void OnStart(void* self, const char* name, const char** attributes) {
    static_cast<EspiParser*>(self)->Guard([&](EspiParser& p) { p.Start(name, attributes); });
  }
  static void OnEnd(void* self, const char*) {
    static_cast<EspiParser*>(self)->Guard([](EspiParser& p) { p.End(); });
  }
  static void OnText(void* self, const char* text, int size) {
    auto* parser = static_cast<EspiParser*>(self);
    // Expat may deliver one text in several pieces, for instance where a chunk ends, so the pieces
    // are appended and read only at the end tag.
    if (parser->collecting_) parser->text_.append(text, static_cast<std::size_t>(size));
  }
  // Nothing is thrown through the C parser: it is stopped, and Parse raises.
  template <typename Work>
  void Guard(Work work) {
    // Expat can still make a callback after it has been told to stop. Such calls do nothing, and
    // the first failure is the one reported.
    if (failure_) return;
    try {
      work(*this);
    } catch (...) {
      failure_ = std::current_exception();
      XML_StopParser(parser_.get(), XML_FALSE);
    }
  }

  // Parent(0) is the current element itself, Parent(1) the one around it. This holds in Start
  // after the push and in End before the pop. Above the root the answer is kOther, so callers need
  // no depth check.
  Element Parent(std::size_t up) const {
    return stack_.size() > up ? stack_[stack_.size() - 1 - up] : Element::kOther;
  }

  // A known element only in its own namespace. An ESPI resource in another
  // namespace would be read as nothing: it is refused instead.
  Element ElementOf(const ExpandedName& name) const {
    const ElementName* known = KnownName(name.local);
    if (known == nullptr) return Element::kOther;
    if (name.space == (known->atom ? kAtomNamespace : kEspiNamespace)) return known->element;
    if (IsResource(known->element)) {
      throw DataProblem(Text() + ": " + std::string(name.local) + " in the namespace '" +
                        std::string(name.space) + "', not the ESPI namespace " +
                        std::string(kEspiNamespace));
    }
    return Element::kOther;
  }

  void Start(const char* expanded, const char** attributes) {
    const ExpandedName name = SplitName(expanded);
    const Element element = ElementOf(name);
    // Unknown elements are pushed too, since End pops once for every end tag.
    stack_.push_back(element);
    // Set afresh for each element, so a child inside a text element drops the text gathered before
    // it, and End stops collecting after it.
    collecting_ = WantsText(element);
    text_.clear();
    switch (element) {
      case Element::kEntry:
        sawFeed_ = true;
        // Nothing may leak from the entry before: a link or an offset left over would be taken for
        // this entry's own.
        entry_ = {};
        break;
      case Element::kLink:
        // Only links directly in an entry count; the feed's own links also have a self, which
        // would name the wrong resource.
        if (Parent(1) == Element::kEntry) Link(attributes);
        break;
      case Element::kUsagePoint:
      case Element::kMeterReading:
      case Element::kReadingType:
      case Element::kLocalTimeParameters:
        entry_.kind = element;
        break;
      case Element::kIntervalBlock:
        entry_.kind = element;
        // The channel is looked up at the block's first reading, not here, so a block without
        // readings needs no MeterReading. Several blocks in one entry each look it up again and
        // find the same channel.
        channel_ = nullptr;
        break;
      case Element::kIntervalReading:
        reading_ = {};
        break;
      default:
        break;
    }
  }

  void Link(const char** attributes) {
    std::string_view rel;
    std::string_view href;
    // Expat passes names and values alternately, ended by a null. Both are gathered before rel is
    // judged, because href may be written first.
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
      if (std::string_view(a[0]) == "rel") rel = a[1];
      if (std::string_view(a[0]) == "href") href = a[1];
    }
    if (rel == "self") {
      entry_.self = href;
    } else if (rel == "up") {
      entry_.up = href;
    } else if (rel == "related") {
      entry_.related.emplace_back(href);
    }
  }

  std::string_view TrimmedText() const {
    const std::string_view text = text_;
    // Numbers without blanks around them, the usual case, return without a call to TrimBlanks. The
    // view points into text_ and lasts until that changes.
    if (!text.empty() && text.front() > ' ' && text.back() > ' ') return text;
    return TrimBlanks(text);
  }

  std::int64_t Number(const char* what) const {
    const std::string_view text = TrimmedText();
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be used up. "12.5" stops at the point, empty text has no digits, and a
    // value beyond 64 bits sets an error code; all three are refused.
    if (result.ec != std::errc() || result.ptr != end) {
      throw DataProblem(Text() + ": " + what + " '" + std::string(text) +
                        "': a whole number was expected");
    }
    return value;
  }

  std::uint32_t HexRule() const {
    std::string_view text = TrimBlanks(text_);
    // The prefix is removed by hand because from_chars does not accept one for base 16.
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, 16);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
      throw DataProblem(Text() + ": DST rule '" + std::string(text) +
                        "': 8 hex digits were expected");
    }
    return value;
  }

  // Works on complete text, which exists only at the end tag. Each value is taken only under the
  // parent it belongs to, as names such as "start" and "value" can appear elsewhere.
  void End() {
    const Element element = stack_.back();
    const Element parent = Parent(1);
    switch (element) {
      case Element::kTitle:
        if (parent == Element::kEntry) entry_.title = std::string(TrimBlanks(text_));
        break;
      case Element::kStart:
        // The grandparent is checked as well, so a start or duration that describes a whole block
        // is not taken for a reading's.
        if (parent == Element::kTimePeriod && Parent(2) == Element::kIntervalReading) {
          reading_.start = Number("start");
        }
        break;
      case Element::kDuration:
        if (parent == Element::kTimePeriod && Parent(2) == Element::kIntervalReading) {
          reading_.duration = Number("duration");
        }
        break;
      case Element::kValue:
        if (parent == Element::kIntervalReading) reading_.value = Number("value");
        break;
      case Element::kIntervalReading:
        // By now the reading's children have ended and filled reading_. It is passed on at once,
        // so the readings are never held in memory together.
        Reading();
        break;
      case Element::kUom:
        if (parent == Element::kReadingType) entry_.readingType.uom = Number("uom");
        break;
      case Element::kPowerOfTen:
        if (parent == Element::kReadingType)
          entry_.readingType.powerOfTen = Number("powerOfTenMultiplier");
        break;
      case Element::kIntervalLength:
        if (parent == Element::kReadingType)
          entry_.readingType.intervalLength = Number("intervalLength");
        break;
      case Element::kFlowDirection:
        if (parent == Element::kReadingType) entry_.readingType.flow = Number("flowDirection");
        break;
      case Element::kAccumulation:
        if (parent == Element::kReadingType)
          entry_.readingType.accumulation = Number("accumulationBehaviour");
        break;
      case Element::kTzOffset:
        if (parent == Element::kLocalTimeParameters) entry_.tzOffset = Number("tzOffset");
        break;
      case Element::kDstOffset:
        if (parent == Element::kLocalTimeParameters) entry_.dstOffset = Number("dstOffset");
        break;
      case Element::kDstStartRule:
        if (parent == Element::kLocalTimeParameters) entry_.dstStart = HexRule();
        break;
      case Element::kDstEndRule:
        if (parent == Element::kLocalTimeParameters) entry_.dstEnd = HexRule();
        break;
      case Element::kEntry:
        EndEntry();
        break;
      default:
        break;
    }
    // Popped last, since Parent and Reading above count from the element that is ending.
    stack_.pop_back();
    collecting_ = false;
  }

  // Stores what later entries look up, keyed by the self link. An entry whose key is already there
  // replaces the earlier one. IntervalBlock entries store nothing, as their readings have already
  // gone to the meter.
  void EndEntry() {
    switch (entry_.kind) {
      case Element::kUsagePoint: {
        UsagePointData data;
        data.title = entry_.title;
        for (const std::string& href : entry_.related) {
          const std::string key = ResourceKey(href, "LocalTimeParameters/", false);
          // Links to other kinds of resource give an empty key and are passed over; of several
          // that fit, the last one counts.
          if (!key.empty()) data.localTimeKey = key;
        }
        const std::string key = ResourceKey(entry_.self, "UsagePoint/", false);
        if (key.empty()) throw DataProblem(Text() + ": a UsagePoint entry without its self link");
        usagePoints_[key] = std::move(data);
        break;
      }
      case Element::kMeterReading: {
        MeterReadingData data;
        const std::string key = ResourceKey(entry_.self, "MeterReading/", true);
        if (key.empty()) throw DataProblem(Text() + ": a MeterReading entry without its self link");
        // Cuts the key down to its first part: "UsagePoint/1/MeterReading/2" gives "UsagePoint/1".
        // It cannot be empty, because the key was required to hold a usage point.
        data.usagePointKey = ResourceKey(key, "UsagePoint/", false);
        for (const std::string& href : entry_.related) {
          const std::string type = ResourceKey(href, "ReadingType/", false);
          if (!type.empty()) data.readingTypeKey = type;
        }
        meterReadings_[key] = std::move(data);
        break;
      }
      case Element::kReadingType: {
        const std::string key = ResourceKey(entry_.self, "ReadingType/", false);
        if (key.empty()) throw DataProblem(Text() + ": a ReadingType entry without its self link");
        readingTypes_[key] = entry_.readingType;
        break;
      }
      case Element::kLocalTimeParameters: {
        const std::string key = ResourceKey(entry_.self, "LocalTimeParameters/", false);
        // A missing self link is tolerated here alone. The zone is then stored under the bare
        // kind, and MeterOf can still find it as the feed's only one.
        localTimes_[key.empty() ? "LocalTimeParameters/" : key] = LocalZone();
        break;
      }
      default:
        break;
    }
  }

  // Splits a packed rule into its bit fields, from the seconds in the low 12 bits to the month in
  // the top 4. 0x360E2000 gives month 3, operator 3, day 0, weekday 7, hour 2 and no seconds: the
  // second weekday 0 of March, at 7200 seconds into the day.
  static ChangeDay ChangeOf(std::uint32_t rule) {
    ChangeDay change;
    const int seconds = static_cast<int>(rule & 0xFFF);
    const int hours = static_cast<int>((rule >> 12) & 0x1F);
    const int weekday = static_cast<int>((rule >> 17) & 0x7);
    change.day = static_cast<int>((rule >> 20) & 0x1F);
    const int op = static_cast<int>((rule >> 25) & 0x7);
    change.month = static_cast<int>((rule >> 28) & 0xF);
    // Weekday 7 becomes 0, and 1 to 6 stay as they are. A field of 0, meaning no weekday, would
    // also become 0, which is why NamesADay checks the raw rule.
    change.weekday = weekday % 7;
    change.secondsOfDay = hours * SECONDS_PER_HOUR + seconds;
    if (op == 0) {
      change.kind = ChangeDay::Kind::kDayOfMonth;
    } else if (op == 1) {
      change.kind = ChangeDay::Kind::kWeekdayOnOrAfter;
    } else if (op <= 5) {
      change.kind = ChangeDay::Kind::kNthWeekday;
      // Operators 2 to 5 stand for the first to the fourth such weekday of the month.
      change.nth = op - 1;
    } else {
      change.kind = ChangeDay::Kind::kLastWeekday;
    }
    return change;
  }

  // A rule's month, and the day of the month or the weekday its operator needs.
  static bool NamesADay(std::uint32_t rule) {
    const std::uint32_t month = rule >> 28;
    const std::uint32_t op = (rule >> 25) & 0x7;
    const std::uint32_t day = (rule >> 20) & 0x1F;
    const std::uint32_t weekday = (rule >> 17) & 0x7;
    // Four bits can also hold 0 and 13 to 15, which are no months.
    if (month < 1 || month > 12) return false;
    if (op <= 1 && day == 0) return false;
    return op == 0 || weekday != 0;
  }

  std::shared_ptr<const TimeZone> LocalZone() const {
    if (!entry_.tzOffset) throw DataProblem(Text() + ": LocalTimeParameters without its tzOffset");
    DaylightRule rule;
    rule.standardOffset = *entry_.tzOffset;
    // Daylight time needs a nonzero offset and both rules. If one is missing or is the "no rule"
    // value, the standard offset holds all year.
    const bool daylight = entry_.dstOffset.value_or(0) != 0 && entry_.dstStart && entry_.dstEnd &&
                          *entry_.dstStart != kNoDstRule && *entry_.dstEnd != kNoDstRule;
    if (daylight) {
      // The daylight offset is given relative to standard time: -18000 with 3600 makes -14400.
      rule.daylightOffset = *entry_.tzOffset + *entry_.dstOffset;
      rule.start = ChangeOf(*entry_.dstStart);
      rule.end = ChangeOf(*entry_.dstEnd);
      for (const std::uint32_t raw : {*entry_.dstStart, *entry_.dstEnd}) {
        if (!NamesADay(raw))
          throw DataProblem(Text() + ": a DST rule that names no day of the year");
      }
    }
    return std::make_shared<const TimeZone>(TimeZone::FromRule(rule));
  }

  // Follows the block's link to its MeterReading, that one's ReadingType, and its usage point's
  // meter, then checks that the type is one the reader can count. Runs at the first reading of a
  // block, so the entry's links must stand before its content.
  void ResolveChannel() {
    const std::string key =
        ResourceKey(entry_.self.empty() ? entry_.up : entry_.self, "MeterReading/", true);
    const auto reading = meterReadings_.find(key);
    if (key.empty() || reading == meterReadings_.end()) {
      throw DataProblem(Text() + ": an IntervalBlock whose MeterReading (" +
                        (key.empty() ? entry_.self : key) + ") has not come before it in the feed");
    }
    const auto type = readingTypes_.find(reading->second.readingTypeKey);
    if (type == readingTypes_.end()) {
      throw DataProblem(Text() + ": the ReadingType of " + key +
                        " has not come before its IntervalBlocks in the feed");
    }
    const ReadingTypeData& rt = type->second;
    const std::string typeName = "ReadingType " + type->first;
    // A missing uom becomes -1, which matches no unit and is refused in the same way as an unknown
    // one.
    const std::int64_t uom = rt.uom.value_or(-1);
    if (uom != kUomWattHours && uom != kUomWatts && uom != kUomVarHours && uom != kUomVars) {
      throw DataProblem(Text() + ": " + typeName + " has uom " + std::to_string(uom) +
                        ", not energy or power (72 Wh, 38 W, 73 VArh, 63 VAr)");
    }
    // No flow direction counts as delivered, as the choice of kind below shows.
    const std::int64_t flow = rt.flow.value_or(kFlowNone);
    if (flow != kFlowNone && flow != kFlowForward && flow != kFlowReverse) {
      throw DataProblem(Text() + ": " + typeName + " has flowDirection " + std::to_string(flow) +
                        " (1 delivered or 19 received were expected)");
    }
    const bool power = uom == kUomWatts || uom == kUomVars;
    const std::int64_t accumulation = rt.accumulation.value_or(kAccumulationNone);
    // Code 6 is taken for power only. An energy type that carries it is refused, since its values
    // need not be the use of one interval.
    if (accumulation != kAccumulationNone && accumulation != kAccumulationDelta &&
        !(power && accumulation == kAccumulationIndicating)) {
      throw DataProblem(Text() + ": " + typeName + " has accumulationBehaviour " +
                        std::to_string(accumulation) +
                        " (interval readings, 4 deltaData, were expected)");
    }
    const std::int64_t powerOfTen = rt.powerOfTen.value_or(0);
    if (powerOfTen < -9 || powerOfTen > 9) {
      throw DataProblem(Text() + ": " + typeName + " has powerOfTenMultiplier " +
                        std::to_string(powerOfTen) + " (-9 to 9 are taken)");
    }
    Channel channel;
    channel.power = power;
    channel.powerOfTen = powerOfTen;
    channel.intervalLength = rt.intervalLength.value_or(0);
    const bool reactive = uom == kUomVarHours || uom == kUomVars;
    if (reactive && flow == kFlowReverse) {
      throw DataProblem(Text() + ": " + typeName + ": received reactive energy is not taken");
    }
    channel.kind = reactive               ? ChannelKind::kReactive
                   : flow == kFlowReverse ? ChannelKind::kReceived
                                          : ChannelKind::kDelivered;
    channel.meter = &MeterOf(reading->second.usagePointKey);
    // For a later block of the same MeterReading emplace changes nothing and returns the channel
    // already known, so only a new one is compared with the others.
    auto [known, added] = channels_.emplace(key, channel);
    if (added) {
      for (const auto& [otherKey, other] : channels_) {
        // Two channels of one kind would feed the same meter, and their energy would be counted
        // twice or clash as duplicates.
        if (otherKey != key && other.meter == channel.meter && other.kind == channel.kind) {
          throw DataProblem(Text() + ": " + key + " is a second channel of the same kind in " +
                            reading->second.usagePointKey);
        }
      }
    }
    // Elements of an unordered_map keep their address when it grows, so this pointer survives
    // channels added later.
    channel_ = &known->second;
  }

  // Adds the meter when a usage point's readings are first met and returns the same one from then
  // on, so all its channels meet in one accumulator.
  MeterAccumulator& MeterOf(const std::string& usagePointKey) {
    const auto known = meterOfPoint_.find(usagePointKey);
    if (known != meterOfPoint_.end()) return *known->second;
    const auto point = usagePoints_.find(usagePointKey);
    // The name is the entry's title, or the key when there is no title or no such entry.
    std::string name = usagePointKey;
    std::string localTimeKey;
    if (point != usagePoints_.end()) {
      if (!point->second.title.empty()) name = point->second.title;
      localTimeKey = point->second.localTimeKey;
    }
    // Titles need not be unique. A second "Home" becomes "Home (UsagePoint/2)" and is not merged
    // with the first.
    if (meters_.Find(name) != nullptr) name += " (" + usagePointKey + ")";
    std::shared_ptr<const TimeZone> zone = overrideZone_;
    if (!zone) {
      auto local = localTimes_.find(localTimeKey);
      // A usage point that does not say which zone it uses gets the feed's only one. With two or
      // more the choice would be a guess, so it is refused.
      if (local == localTimes_.end() && localTimes_.size() == 1) local = localTimes_.begin();
      if (local == localTimes_.end()) {
        throw DataProblem(Text() + ": no LocalTimeParameters before the readings of " + name +
                          ": give --tz Area/City");
      }
      zone = local->second;
    }
    MeterAccumulator& meter = meters_.Add(name, zone);
    // The address is kept for the rest of the feed, so the MeterSet must not move a meter when
    // others are added.
    meterOfPoint_[usagePointKey] = &meter;
    return meter;
  }

  void Reading() {
    if (Parent(1) != Element::kIntervalBlock) return;
    if (channel_ == nullptr) ResolveChannel();
    // The fields are optional, so a value or start of zero is accepted while a missing one is
    // refused.
    if (!reading_.start || !reading_.duration || !reading_.value) {
      throw DataProblem(Text() +
                        ": an IntervalReading needs its timePeriod (start, duration) and value");
    }
    const Channel& channel = *channel_;
    const std::int64_t seconds = *reading_.duration;
    if (channel.intervalLength > 0 && seconds != channel.intervalLength) {
      throw DataProblem(Text() + ": a reading of " + std::to_string(seconds) +
                        " s in a ReadingType of intervalLength " +
                        std::to_string(channel.intervalLength));
    }
    if (seconds <= 0)
      throw DataProblem(Text() + ": a reading of duration " + std::to_string(seconds));
    // The value in thousandths of its unit (mWh, mVArh).
    std::int64_t milli = *reading_.value;
    // Three more powers of ten lead from units to thousandths. A value of 1250 with multiplier 0
    // has shift 3 and becomes 1250000; with multiplier -3 the shift is 0 and neither loop runs.
    const std::int64_t shift = channel.powerOfTen + 3;
    for (std::int64_t i = 0; i < shift; ++i) milli *= 10;
    // Half of the divisor is added away from zero before each division, because integer division
    // cuts towards zero: 1255 gives 126, and -1255 gives -126.
    for (std::int64_t i = 0; i > shift; --i) milli = (milli + (milli < 0 ? -5 : 5)) / 10;
    if (channel.power) {
      // An average power over the interval: its energy.
      const std::int64_t product = milli * seconds;
      // 2000 W over 900 s is 2000000 mW times 900, divided by 3600: 500000 mWh. The 1800 rounds to
      // the nearest, with the sign of the product.
      milli = (product + (product < 0 ? -1800 : 1800)) / SECONDS_PER_HOUR;
    }
    switch (channel.kind) {
      case ChannelKind::kDelivered: {
        IntervalReading reading;
        reading.start = *reading_.start;
        reading.seconds = seconds;
        reading.deliveredMwh = milli;
        // Only delivered readings go through the accumulator's checks of order and interval
        // length; the other two kinds are matched to it by their start alone.
        channel.meter->Add(reading, *this);
        break;
      }
      case ChannelKind::kReceived:
        channel.meter->AddReceived(*reading_.start, milli);
        break;
      case ChannelKind::kReactive:
        channel.meter->AddReactive(*reading_.start, milli);
        break;
    }
  }

  // Everything gathered between an entry's start and end tags; Start resets it as a whole.
  struct EntryState {
    Element kind = Element::kOther;
    std::string self, up, title;
    std::vector<std::string> related;
    ReadingTypeData readingType;
    std::optional<std::int64_t> tzOffset, dstOffset;
    std::optional<std::uint32_t> dstStart, dstEnd;
  };
  struct ReadingState {
    std::optional<std::int64_t> start, duration, value;
  };

  ChunkedInput& input_;
  MeterSet& meters_;
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser_;
  std::exception_ptr failure_;
  std::shared_ptr<const TimeZone> overrideZone_;
  std::vector<Element> stack_;
  bool collecting_ = false;
  bool sawFeed_ = false;
  std::string text_;
  EntryState entry_;
  ReadingState reading_;
  // Null from the start of an IntervalBlock until its first reading; afterwards it points into
  // channels_.
  Channel* channel_ = nullptr;
  std::unordered_map<std::string, UsagePointData> usagePoints_;
  std::unordered_map<std::string, MeterReadingData> meterReadings_;
  std::unordered_map<std::string, ReadingTypeData> readingTypes_;
  std::unordered_map<std::string, std::shared_ptr<const TimeZone>> localTimes_;
  std::unordered_map<std::string, Channel> channels_;
  std::unordered_map<std::string, MeterAccumulator*> meterOfPoint_;
};

}  // namespace

// An error passes to the caller as an exception, and the meters added before it stay in the set.
void ReadEspi(ChunkedInput& input, MeterSet& meters, const MeterOptions& options) {
  EspiParser parser(input, meters, options);
  parser.Run();
}

}  // namespace torve::meter
