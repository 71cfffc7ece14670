/*
 * Feeds small texts to the meter reader and checks how it refuses bad ones, how it treats XML
 * namespaces and how it recognises a format. The feeds are assembled from three pieces that must
 * stand in order: an opening that leaves the feed element open, a ReadingType, and an interval
 * block that closes the feed. Leaving out or altering one piece gives a feed with a single defect.
 * Refusals are checked by their kind and by a fragment of the message, not by the whole wording.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "meter/meter_error.h"
#include "meter/meter_reader.h"

namespace torve::meter {
namespace {

constexpr const char* kFeedStart =
    "<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:espi=\"http://naesb.org/espi\">\n"
    "<entry><link rel=\"self\" href=\"/LocalTimeParameters/1\"/><content><espi:LocalTimeParameters>"
    "<espi:dstEndRule>B40E2000</espi:dstEndRule><espi:dstOffset>3600</espi:dstOffset>"
    "<espi:dstStartRule>360E2000</espi:dstStartRule><espi:tzOffset>-18000</espi:tzOffset>"
    "</espi:LocalTimeParameters></content></entry>\n"
    "<entry><link rel=\"self\" "
    "href=\"/UsagePoint/1\"/><title>P</title><content><espi:UsagePoint/></content></entry>\n"
    "<entry><link rel=\"self\" href=\"/UsagePoint/1/MeterReading/1\"/>"
    "<link rel=\"related\" "
    "href=\"/ReadingType/1\"/><content><espi:MeterReading/></content></entry>\n";

// Builds the entry that the MeterReading in kFeedStart links to, so the href must stay the same in
// both. The values 72, 1 and 4 are accepted together; the refusal cases change one of them at a
// time, so that each message has only one possible cause.
std::string ReadingType(int uom, int flow, int accumulation) {
  return "<entry><link rel=\"self\" href=\"/ReadingType/1\"/><content><espi:ReadingType>"
         "<espi:accumulationBehaviour>" +
         std::to_string(accumulation) + "</espi:accumulationBehaviour><espi:flowDirection>" +
         std::to_string(flow) +
         "</espi:flowDirection><espi:intervalLength>900</espi:intervalLength>"
         "<espi:uom>" +
         std::to_string(uom) + "</espi:uom></espi:ReadingType></content></entry>\n";
}

// One reading of 900 seconds, as long as the intervalLength in ReadingType. It ends with the
// closing feed tag, so it has to be the last piece, and nothing can be appended after it.
constexpr const char* kBlock =
    "<entry><link rel=\"self\" href=\"/UsagePoint/1/MeterReading/1/IntervalBlock/1\"/><content>"
    "<espi:IntervalBlock><espi:IntervalReading><espi:timePeriod><espi:duration>900</espi:duration>"
    "<espi:start>1767243600</espi:start></espi:timePeriod><espi:value>100</espi:value>"
    "</espi:IntervalReading></espi:IntervalBlock></content></entry>\n</feed>\n";

// Each input is refused with a message naming the input and where, and the
// kind of refusal the command line turns into its exit status.
TEST(MeterInput, MalformedInputIsRefusedNamingTheFileAndWhere) {
  // A null zone stands for a run without a zone option. The message is a fragment that may stand
  // anywhere in the error text.
  struct Case {
    const char* name;
    std::string text;
    const char* zone;
    MeterError::Kind kind;
    const char* message;
  };
  const std::string header = "meter,start,minutes,kwh\n";
  const Case cases[] = {
      {"broken XML", std::string(kFeedStart) + "<entry><content>", nullptr, MeterError::Kind::kData,
       "in.dat line 5 column 16: broken XML: no element found"},
      {"a mismatched tag", std::string(kFeedStart) + "<entry></content></feed>", nullptr,
       MeterError::Kind::kData, "broken XML: mismatched tag"},
      {"a ReadingType of volts", std::string(kFeedStart) + ReadingType(29, 1, 4) + kBlock, nullptr,
       MeterError::Kind::kData, "uom 29, not energy or power"},
      {"a net flow direction", std::string(kFeedStart) + ReadingType(72, 4, 4) + kBlock, nullptr,
       MeterError::Kind::kData, "flowDirection 4"},
      {"register (bulk) readings", std::string(kFeedStart) + ReadingType(72, 1, 1) + kBlock,
       nullptr, MeterError::Kind::kData, "accumulationBehaviour 1"},
      {"blocks before their ReadingType", std::string(kFeedStart) + kBlock, nullptr,
       MeterError::Kind::kData, "has not come before its IntervalBlocks"},
      {"unsorted intervals", header + "A,2026-01-01T00:15:00Z,15,1\nA,2026-01-01T00:00:00Z,15,1\n",
       nullptr, MeterError::Kind::kData,
       "in.dat line 3: the interval at 2026-01-01T00:00+00:00 comes after"},
      {"overlapping intervals",
       header + "A,2026-01-01T00:00:00Z,15,1\nA,2026-01-01T00:05:00Z,15,1\n", nullptr,
       MeterError::Kind::kData, "line 3: the interval at 2026-01-01T00:05+00:00 overlaps"},
      {"a changing interval length",
       header + "A,2026-01-01T00:00:00Z,15,1\nA,2026-01-01T00:15:00Z,30,1\n", nullptr,
       MeterError::Kind::kData, "a 30-minute interval among the meter's 15-minute ones"},
      {"a number that is not one", header + "A,2026-01-01T00:00:00Z,15,lots\n", nullptr,
       MeterError::Kind::kData, "line 2: kwh 'lots': a number was expected"},
      {"a time that is not one", header + "A,yesterday,15,1\n", nullptr, MeterError::Kind::kData,
       "line 2: start 'yesterday'"},
      {"local time without --tz", header + "A,2026-01-01T00:00:00,15,1\n", nullptr,
       MeterError::Kind::kUsage, "give --tz"},
      {"a local time the spring change skips", header + "A,2026-03-08T02:30:00,15,1\n",
       "America/New_York", MeterError::Kind::kData, "does not exist in America/New_York"},
      {"an unknown column", "meter,start,minutes,kwh,volts\n", nullptr, MeterError::Kind::kData,
       "unknown column 'volts'"},
      {"export energy in MWh", "Name,X\nTYPE,DATE,START TIME,END TIME,USAGE (MWh),NOTES\n",
       "America/New_York", MeterError::Kind::kData, "USAGE (MWh): the energy was expected in kWh"},
      {"a line past 1 MiB (a huge file without line ends)", header + std::string(3 << 20, 'x'),
       nullptr, MeterError::Kind::kData, "in.dat line 2: a line longer than 1 MiB"},
      {"an empty feed", "<feed xmlns=\"http://www.w3.org/2005/Atom\"></feed>", nullptr,
       MeterError::Kind::kData, "not a Green Button feed"},
      {"entries outside the Atom namespace", "<feed><entry><title>P</title></entry></feed>",
       nullptr, MeterError::Kind::kData, "not a Green Button feed"},
      {"a prefix never declared",
       "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><content><espi:UsagePoint/>"
       "</content></entry></feed>",
       nullptr, MeterError::Kind::kData, "broken XML: unbound prefix"},
      {"a resource in another namespace",
       "<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:e=\"http://example.com/espi\"><entry>"
       "<content><e:IntervalBlock/></content></entry></feed>",
       nullptr, MeterError::Kind::kData,
       "IntervalBlock in the namespace 'http://example.com/espi', not the ESPI namespace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeterOptions options;
    // Both fields are set together, since the message about a skipped local time names the zone.
    // Otherwise the defaults stay, which the "give --tz" case depends on.
    if (c.zone != nullptr) {
      options.zone = TimeZone::Named(c.zone);
      options.zoneName = c.zone;
    }
    std::istringstream in(c.text);
    try {
      ReadMeterData(in, "in.dat", options);
      // Reached only if the reader accepts the input. Without it such a case would pass with
      // nothing checked.
      ADD_FAILURE() << "not refused";
    } catch (const MeterError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // With a start position of 0, rfind can match only at the very beginning, so the message has
      // to open with the input's name.
      EXPECT_EQ(std::string(error.what()).rfind("in.dat", 0), 0u) << error.what();
    }
  }
}

// Replaces every occurrence and resumes the search behind the inserted text. That matters when the
// replacement contains the searched text, as in the foreign value case below, where searching
// again from the same place would never end. An empty search text would not end either.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Elements are known by namespace and local name, whatever prefix binds them;
// an element of another namespace with a name the reader knows is passed over.
TEST(MeterInput, NamespacesAreHonouredWhateverThePrefix) {
  const std::string feed = std::string(kFeedStart) + ReadingType(72, 1, 4) + kBlock;
  struct Case {
    const char* name;
    std::string text;
  };
  // The second case needs two passes, because "xmlns:espi=" does not contain "espi:" and is left
  // untouched by the first. The third strips the prefix from opening and closing tags and then
  // declares ESPI as the default on each content element, so the Atom elements around it keep
  // their own namespace. The last puts a 7 next to the reading's 100.
  const Case cases[] = {
      {"the espi prefix", feed},
      {"another prefix", Replaced(Replaced(feed, "espi:", "g:"), "xmlns:espi=", "xmlns:g=")},
      {"ESPI as the default namespace inside content",
       Replaced(Replaced(Replaced(feed, "<espi:", "<"), "</espi:", "</"), "<content>",
                "<content xmlns=\"http://naesb.org/espi\">")},
      {"a foreign value beside the reading's",
       Replaced(
           feed, "<espi:value>100</espi:value>",
           "<espi:value>100</espi:value><x:value xmlns:x=\"http://example.com/x\">7</x:value>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    // No zone is passed in; the feed brings its own LocalTimeParameters.
    const std::vector<DeterminantRow> rows = ReadMeterData(in, "in.dat", MeterOptions{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].meter, "P");
    // The reading of 100 comes out as 100000, a thousand to one. If the foreign 7 replaced it or
    // were added to it, this number would change.
    EXPECT_EQ(rows[0].deliveredMwh, 100000);
    EXPECT_EQ(rows[0].intervalsPresent, 1);
  }
}

TEST(MeterInput, TheFormatIsToldByContent) {
  // A byte order mark and blanks before the XML declaration must not hide it.
  EXPECT_EQ(DetectFormat("\xEF\xBB\xBF  <?xml version=\"1.0\"?><feed>"), FORMAT_ESPI);
  // The export is recognised although its column line comes after name and address lines, a quoted
  // comma and an empty line.
  EXPECT_EQ(DetectFormat("Name,X\nAddress,\"1 Road, Town\"\n\nTYPE,DATE,START TIME\n"),
            FORMAT_UTILITY_EXPORT);
  EXPECT_EQ(DetectFormat("meter,start,minutes,kwh\nA,2026-01-01T00:00Z,15,1\n"),
            FORMAT_GENERIC_CSV);
}

}  // namespace
}  // namespace torve::meter
