#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "state/bill_inputs.h"
#include "state/program_settings.h"
#include "state/rate_data.h"

namespace torve {

enum class Paper { kA4, kLetter };

// "a4" or "letter".
std::optional<Paper> PaperNamed(std::string_view name);

// What the analysis report is about, besides the rate family. The
// customer's name and the service period are UTF-8; the data files' names
// (rates, fuel, adjustment) code page 437.
struct ReportSubject {
  BillInputs inputs;
  ProgramSettings settings;  // the method, fuel rate and name
  std::string servicePeriod;
  std::string date;       // MM-DD-YYYY
  RateNames rateNames{};  // short names by rate, for the comparison
};

// The analysis report as a PDF document: the heading, the customer and
// service period, the inputs with hours use and average cost, the itemised
// bill, then the comparison of the rates the demand allows and the chart of
// their average costs. Text stays text; the customer is named in the title
// metadata. Throws std::runtime_error when cairo cannot draw and the
// overflow error (6) for a bill that cannot be worked out.
std::string PdfReport(const RateData& rates, const ReportSubject& subject, Paper paper);

}  // namespace torve
