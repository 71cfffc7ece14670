/*
 * Lays out determinant rows as CSV lines that can be fed to batch. The header and the rows are
 * built apart, so the order of the cells in AppendDeterminantCsv() must follow the two column
 * lists that DeterminantCsvHeader() walks through. A change to either list needs the same change
 * in the cells.
 */
#include "cli/meter_rows.h"

#include "cli/batch_input.h"
#include "cli/csv_writer.h"

namespace torve::cli {

std::string DeterminantCsvHeader() {
  CsvLine line;
  for (const std::string_view name : BATCH_COLUMN_NAMES) line.Text(name);
  for (const std::string_view name : meter::METER_QUALITY_COLUMNS) line.Text(name);
  return line.str();
}

void AppendDeterminantCsv(std::string& out, const std::vector<meter::DeterminantRow>& rows,
                          const MeterBillCells& cells) {
  for (const meter::DeterminantRow& row : rows) {
    CsvLine line(out);
    // The batch columns, in BATCH_COLUMN_NAMES's order.
    line.Text(row.meter).Text(row.period);
    // The empty cells hold the places of the three values, so that later columns do not shift.
    if (row.refused) {
      line.Empty().Empty().Empty();
    } else {
      line.Integer(row.demandKw).Integer(row.energyKwh).Number(row.rkva);
    }
    // The same cells go into each row, while the hours are the row's own, even when it is refused.
    line.Text(cells.taxPercent).Integer(row.hours).Text(cells.rate).Text(cells.method);
    // meter::METER_QUALITY_COLUMNS's.
    line.Text(row.periodStart)
        .Text(row.periodEnd)
        .Integer(row.intervalMinutes)
        .Text(row.demandWindow);
    if (row.refused) {
      line.Empty().Empty().Empty();
    } else {
      // Dividing by 1000 turns milliwatts into watts, which are thousandths of a kilowatt:
      // 12,345,000 is passed on as 12,345.
      line.Number(meter::ThousandthsText(row.peakMilliwatts / 1000))
          .Text(row.peakStart)
          .Number(meter::ThousandthsText(row.peakMillivar / 1000));
    }
    // From here on a refused row is filled in like any other, so its counts, status and message
    // show what was found.
    line.Number(meter::KwhText(row.deliveredMwh))
        .Number(meter::KwhText(row.receivedMwh))
        .Text(row.net ? meter::ENERGY_BASIS_NET : meter::ENERGY_BASIS_DELIVERED)
        .Text(row.rkvaBasis)
        .Integer(row.intervalsExpected)
        .Integer(row.intervalsPresent)
        .Number(row.CoverageText())
        .Integer(row.gaps)
        .Text(row.gapList)
        .Integer(row.duplicatesEqual)
        .Integer(row.duplicatesConflicting)
        .Integer(row.negativeReadings)
        .Integer(row.implausibleReadings)
        .Integer(row.outsideReadings)
        .Text(row.refused ? meter::METER_STATUS_REFUSED : meter::METER_STATUS_OK)
        .Text(row.message)
        .Text(row.input);
    line.End();
  }
}

}  // namespace torve::cli
