#pragma once

#include <string_view>
#include <vector>

namespace torve {

// Splits one CSV record into its fields (RFC 4180, with delimiter in place of
// the comma): a field in double quotes may hold delimiters, line ends and doubled quotes, which
// come out single; a quote inside an unquoted field is an ordinary character. The record's bytes
// are changed in place to take out the quoting; the fields point into them.
// Returns nothing, or why the record is not well formed.
std::string_view SplitCsvFields(char* begin, char* end, std::vector<std::string_view>& fields,
                                char delimiter = ',');

// The delimiter of a CSV input from its header line: whichever of ',', ';'
// and tab it holds most of outside quotes (',' when none, and before the others on a tie).
char SniffCsvDelimiter(std::string_view headerLine);

}  // namespace torve
