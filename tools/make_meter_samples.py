#!/usr/bin/env python3
"""Writes synthetic interval meter data, and the determinants it must give.

    tools/make_meter_samples.py OUTDIR

Two meters of 2024 (a leap year) from a synthetic load profile (a daily and
weekly shape with seeded noise, in whole watt-hours):

  US-1  America/New_York, 15-minute intervals, with a reactive (kVArh) and an
        export (received kWh) channel
  EU-1  Europe/Berlin, 5-minute intervals; June has gaps, equal duplicates and
        conflicting ones

Each meter is written in every layout `torve meter` reads, the same readings
in each: OUTDIR/<meter>.xml (Green Button ESPI), <meter>.csv (the generic
layout), <meter>_export.csv (the utility export) and, for US-1,
<meter>_import_export.csv (its IMPORT/EXPORT variant). Then
OUTDIR/expected.csv: the generator's own sums and maxima per meter, period and
demand window (blocks and rolling), computed here independently of TORVE with
Python's zoneinfo for local time.
"""

import csv
import datetime as dt
import math
import os
import sys
from zoneinfo import ZoneInfo

YEAR = 2024
UTC = dt.timezone.utc
PF_ALLOWANCE = 0.90


class Lcg:
    """A seeded linear congruential generator: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) / float(1 << 31)


def load_wh(local, minutes, rng, base_kw):
    """Energy in whole Wh of one interval starting at a local time."""
    hour = local.hour + local.minute / 60
    daily = 0.55 + 0.45 * math.exp(-((hour - 14.0) ** 2) / 18.0)
    weekly = 0.7 if local.weekday() >= 5 else 1.0
    kw = base_kw * daily * weekly * (0.85 + 0.3 * rng.next())
    return int(round(kw * 1000 * minutes / 60))


def readings(zone_name, minutes, base_kw, seed, reactive, received):
    """[(start UTC, seconds, wh, varh or None, received wh or None)] over the local year."""
    zone = ZoneInfo(zone_name)
    start = dt.datetime(YEAR, 1, 1, tzinfo=zone).astimezone(UTC)
    end = dt.datetime(YEAR + 1, 1, 1, tzinfo=zone).astimezone(UTC)
    rng = Lcg(seed)
    out = []
    t = start
    step = dt.timedelta(minutes=minutes)
    while t < end:
        local = t.astimezone(zone)
        wh = load_wh(local, minutes, rng, base_kw)
        varh = int(round(wh * (0.35 + 0.3 * rng.next()))) if reactive else None
        rec = None
        if received:
            sun = max(0.0, math.sin(math.pi * (local.hour + local.minute / 60 - 6) / 12))
            rec = int(round(sun * base_kw * 0.4 * 1000 * minutes / 60 * rng.next()))
        out.append([t, minutes * 60, wh, varh, rec])
        t += step
    return out


def damage_june(rows, zone_name):
    """Gaps, equal duplicates and conflicting duplicates in June."""
    zone = ZoneInfo(zone_name)
    out = []
    for row in rows:
        local = row[0].astimezone(zone)
        if local.month == 6 and local.day == 10 and 13 <= local.hour < 15:
            continue  # a two-hour gap
        if local.month == 6 and local.day == 20 and local.hour == 3 and local.minute < 30:
            continue  # a half-hour gap
        out.append(row)
        if local.month == 6 and local.day == 12 and local.hour == 9 and local.minute == 0:
            out.append(list(row))  # an equal duplicate
        if local.month == 6 and local.day == 14 and local.hour == 16 and local.minute == 5:
            bad = list(row)
            bad[2] += 7
            out.append(bad)  # a conflicting duplicate
    return out


def iso(t):
    return t.strftime("%Y-%m-%dT%H:%M:%SZ")


def kwh(wh):
    return "%d.%03d" % (wh // 1000, wh % 1000)


def write_generic(path, meter, rows):
    with open(path, "w", newline="") as f:
        f.write("meter,start,minutes,kwh,kvarh,received_kwh\n")
        for t, seconds, wh, varh, rec in rows:
            f.write("%s,%s,%d,%s,%s,%s\n" % (meter, iso(t), seconds // 60, kwh(wh),
                                             "" if varh is None else kwh(varh),
                                             "" if rec is None else kwh(rec)))


def write_export(path, meter, rows, zone_name, import_export):
    zone = ZoneInfo(zone_name)
    with open(path, "w", newline="") as f:
        f.write("Name,Synthetic Test Customer\n")
        f.write('Address,"1 Sample Road, Testville"\n')
        f.write("Account Number,%s\n" % meter)
        f.write("Service,Service 1\n\n")
        if import_export:
            f.write("TYPE,DATE,START TIME,END TIME,IMPORT (kWh),EXPORT (kWh),NOTES\n")
        else:
            f.write("TYPE,DATE,START TIME,END TIME,USAGE (kWh),COST,NOTES\n")
        for t, seconds, wh, varh, rec in rows:
            local = t.astimezone(zone)
            last = (t + dt.timedelta(seconds=seconds - 60)).astimezone(zone)
            line = "Electric usage,%s,%s,%s,%s" % (local.strftime("%Y-%m-%d"), local.strftime("%H:%M"),
                                                   last.strftime("%H:%M"), kwh(wh))
            if import_export:
                line += ",%s," % kwh(rec or 0)
            else:
                line += ",$%.2f," % (wh / 1000 * 0.12)
            f.write(line + "\n")


def espi_rule(month, operator, weekday, day, hour):
    return "%08X" % ((month << 28) | (operator << 25) | (day << 20) | (weekday << 17) | (hour << 12))


ESPI_ZONES = {
    # tzOffset, dstOffset, start (second Sunday of March 02:00), end (first Sunday of November 02:00)
    "America/New_York": (-18000, 3600, espi_rule(3, 3, 7, 0, 2), espi_rule(11, 2, 7, 0, 2)),
    # last Sunday of March 02:00, last Sunday of October 03:00
    "Europe/Berlin": (3600, 3600, espi_rule(3, 7, 7, 0, 2), espi_rule(10, 7, 7, 0, 3)),
}


def write_espi(path, meter, rows, zone_name):
    base = "https://utility.example/espi/1_1/resource"
    point = base + "/Subscription/1/UsagePoint/1"
    tz, dst, start_rule, end_rule = ESPI_ZONES[zone_name]
    channels = [("1", 72, 1, 2)]  # (id, uom, flowDirection, index in a row)
    if rows[0][3] is not None:
        channels.append(("2", 73, 1, 3))
    if rows[0][4] is not None:
        channels.append(("3", 72, 19, 4))
    seconds = rows[0][1]
    with open(path, "w") as f:
        w = f.write
        w('<?xml version="1.0" encoding="UTF-8"?>\n')
        w('<feed xmlns="http://www.w3.org/2005/Atom" xmlns:espi="http://naesb.org/espi">\n')
        w("<id>urn:uuid:synthetic-%s</id><title>Synthetic Green Button data</title>\n" % meter)
        w('<entry><id>urn:uuid:ltp-1</id><link rel="self" href="%s/LocalTimeParameters/1"/>'
          "<title>%s</title><content><espi:LocalTimeParameters>"
          "<espi:dstEndRule>%s</espi:dstEndRule><espi:dstOffset>%d</espi:dstOffset>"
          "<espi:dstStartRule>%s</espi:dstStartRule><espi:tzOffset>%d</espi:tzOffset>"
          "</espi:LocalTimeParameters></content></entry>\n" % (base, zone_name, end_rule, dst, start_rule, tz))
        w('<entry><id>urn:uuid:up-1</id><link rel="self" href="%s"/><link rel="up" href="%s/Subscription/1/UsagePoint"/>'
          '<link rel="related" href="%s/MeterReading"/><link rel="related" href="%s/LocalTimeParameters/1"/>'
          "<title>%s</title><content><espi:UsagePoint><espi:ServiceCategory><espi:kind>0</espi:kind>"
          "</espi:ServiceCategory></espi:UsagePoint></content></entry>\n" % (point, base, point, base, meter))
        for ident, uom, flow, index in channels:
            reading = "%s/MeterReading/%s" % (point, ident)
            w('<entry><id>urn:uuid:mr-%s</id><link rel="self" href="%s"/><link rel="up" href="%s/MeterReading"/>'
              '<link rel="related" href="%s/ReadingType/%s"/><link rel="related" href="%s/IntervalBlock"/>'
              "<title>channel %s</title><content><espi:MeterReading/></content></entry>\n"
              % (ident, reading, point, base, ident, reading, ident))
            w('<entry><id>urn:uuid:rt-%s</id><link rel="self" href="%s/ReadingType/%s"/><content><espi:ReadingType>'
              "<espi:accumulationBehaviour>4</espi:accumulationBehaviour><espi:commodity>1</espi:commodity>"
              "<espi:flowDirection>%d</espi:flowDirection><espi:intervalLength>%d</espi:intervalLength>"
              "<espi:kind>12</espi:kind><espi:powerOfTenMultiplier>0</espi:powerOfTenMultiplier>"
              "<espi:uom>%d</espi:uom></espi:ReadingType></content></entry>\n"
              % (ident, base, ident, flow, seconds, uom))
            # One IntervalBlock a UTC day.
            day = None
            block = 0
            for row in rows:
                if row[0].date() != day:
                    if day is not None:
                        w("</espi:IntervalBlock></content></entry>\n")
                    day = row[0].date()
                    block += 1
                    w('<entry><link rel="self" href="%s/IntervalBlock/%d"/><link rel="up" href="%s/IntervalBlock"/>'
                      "<content><espi:IntervalBlock><espi:interval><espi:duration>86400</espi:duration>"
                      "<espi:start>%d</espi:start></espi:interval>\n" % (reading, block, reading, int(row[0].timestamp())))
                w("<espi:IntervalReading><espi:timePeriod><espi:duration>%d</espi:duration><espi:start>%d</espi:start>"
                  "</espi:timePeriod><espi:value>%d</espi:value></espi:IntervalReading>\n"
                  % (row[1], int(row[0].timestamp()), row[index]))
            w("</espi:IntervalBlock></content></entry>\n")
        w("</feed>\n")


def expected(meter, rows, zone_name, window, rolling):
    """The determinants of each local calendar month, by TORVE's documented rules."""
    zone = ZoneInfo(zone_name)
    window_s = window * 60
    months = {}
    previous = None
    for row in rows:
        t, seconds, wh, varh, rec = row
        local = t.astimezone(zone)
        key = (local.year, local.month)
        m = months.setdefault(key, {"rows": [], "dup_equal": 0, "dup_conflict": 0})
        if previous is not None and previous[0] == t:
            if previous[2:] == row[2:]:
                m["dup_equal"] += 1
            else:
                m["dup_conflict"] += 1
                m["rows"][-1] = None  # neither value is billed
            continue
        m["rows"].append(row)
        previous = row
    out = []
    for (year, month), m in sorted(months.items()):
        start = dt.datetime(year, month, 1, tzinfo=zone).astimezone(UTC)
        nxt = dt.datetime(year + (month == 12), month % 12 + 1, 1, tzinfo=zone).astimezone(UTC)
        seconds_in = int((nxt - start).total_seconds())
        interval = rows[0][1]
        present = [r for r in m["rows"] if r is not None]
        # Runs of missing intervals, counting a conflicting duplicate as there.
        starts = sorted(r[0] for r in m["rows"] if r is not None)
        starts_all = sorted(set(r[0] for r in rows if start <= r[0] < nxt))
        gaps = 0
        cursor = start
        for s in starts_all:
            if s > cursor:
                gaps += 1
            cursor = s + dt.timedelta(seconds=interval)
        if cursor < nxt:
            gaps += 1
        # Demand windows over the present readings.
        best = None
        by_start = {r[0]: r for r in present}
        candidates = []
        if rolling:
            for r in present:
                frm = r[0] + dt.timedelta(seconds=interval - window_s)
                if frm < start:
                    continue
                inside = [by_start[frm + dt.timedelta(seconds=k * interval)]
                          for k in range(window_s // interval)
                          if frm + dt.timedelta(seconds=k * interval) in by_start]
                candidates.append((frm, inside))
        else:
            blocks = {}
            for r in present:
                local = r[0].astimezone(zone)
                offset = int(local.utcoffset().total_seconds())
                ts = int(r[0].timestamp())
                b = ts - (ts + offset) % window_s
                blocks.setdefault(b, []).append(r)
            for b in sorted(blocks):
                candidates.append((dt.datetime.fromtimestamp(b, UTC), blocks[b]))
        for frm, inside in candidates:
            mw = sum(r[2] for r in inside) * 1000 * (3600 // window_s)
            if best is None or mw > best[0]:
                best = (mw, frm, inside)
        peak_mw, peak_from, inside = best
        mvar = sum(r[3] for r in inside if r[3] is not None) * 1000 * (3600 // window_s)
        kw = peak_mw / 1e6
        kvar = mvar / 1e6
        excess = max(0.0, kvar - kw * math.sqrt(1 - PF_ALLOWANCE ** 2) / PF_ALLOWANCE)
        delivered = sum(r[2] for r in present)
        received = sum(r[4] or 0 for r in present)
        expected_n = seconds_in // interval
        out.append({
            "meter": meter, "period": "%04d-%02d" % (year, month), "window": window,
            "rolling": int(rolling), "peak_kw": "%.3f" % (peak_mw / 1e6),
            "peak_start": peak_from.astimezone(zone).strftime("%Y-%m-%dT%H:%M%z")[:-2] + ":"
            + peak_from.astimezone(zone).strftime("%z")[-2:],
            "peak_kvar": "%.3f" % kvar if rows[0][3] is not None else "0.000",
            "rkva_at_0.90": "%.2f" % excess if rows[0][3] is not None else "0",
            "delivered_kwh": kwh(delivered), "received_kwh": kwh(received),
            "net_kwh": kwh(delivered - received), "hours": seconds_in // 3600,
            "intervals_expected": expected_n, "intervals_present": len(present), "gaps": gaps,
            "duplicates_equal": m["dup_equal"], "duplicates_conflicting": m["dup_conflict"],
            "complete": int(len(present) == expected_n),
        })
    return out


def main():
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    meters = [
        ("US-1", "America/New_York", readings("America/New_York", 15, 180.0, 7, True, True), [15, 30, 60]),
        ("EU-1", "Europe/Berlin", damage_june(readings("Europe/Berlin", 5, 60.0, 11, False, False),
                                              "Europe/Berlin"), [5, 15]),
    ]
    table = []
    for meter, zone, rows, windows in meters:
        write_generic(os.path.join(outdir, meter + ".csv"), meter, rows)
        write_export(os.path.join(outdir, meter + "_export.csv"), meter, rows, zone, False)
        if rows[0][4] is not None:
            write_export(os.path.join(outdir, meter + "_import_export.csv"), meter, rows, zone, True)
        write_espi(os.path.join(outdir, meter + ".xml"), meter, rows, zone)
        for window in windows:
            for rolling in (False, True):
                table += expected(meter, rows, zone, window, rolling)
    with open(os.path.join(outdir, "expected.csv"), "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(table[0].keys()), lineterminator="\n")
        writer.writeheader()
        writer.writerows(table)


if __name__ == "__main__":
    main()
