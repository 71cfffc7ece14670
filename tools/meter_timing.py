#!/usr/bin/env python3
"""Times `torve meter` end to end on generated interval data fed through a
pipe, and reports readings per second and the program's peak resident memory.

    tools/meter_timing.py build/torve [meters] [days] [csv|espi] [meter options...]

    tools/meter_timing.py build/torve 1000 365 csv      # 35 million readings
    tools/meter_timing.py build/torve 100 365 espi

A year (or the days given) of 15-minute readings from 2026-01-01 UTC for each
meter, one meter after another, is generated on the fly and never stored
(one meter's readings are made once, then written again under each meter's
name); the determinant rows go to /dev/null. The figures are the wall time
from the start of the program to its end and the maximum resident set size
the kernel reports for it.
"""
import os
import subprocess
import sys
import threading
import time

START = 1767225600  # 2026-01-01T00:00:00Z
READINGS_PER_DAY = 96


def csv_meter(days):
    lines = []
    for i in range(days * READINGS_PER_DAY):
        t = time.gmtime(START + i * 900)
        wh = 20000 + (i * 7919) % 15000
        lines.append("@@@@@@,%04d-%02d-%02dT%02d:%02d:00Z,15,%d.%03d\n"
                     % (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, wh // 1000, wh % 1000))
    return "".join(lines).encode()


ESPI_HEAD = (b'<?xml version="1.0"?>\n<feed xmlns="http://www.w3.org/2005/Atom" '
             b'xmlns:espi="http://naesb.org/espi">\n<entry><link rel="self" href="/LocalTimeParameters/1"/>'
             b"<content><espi:LocalTimeParameters><espi:dstEndRule>FFFFFFFF</espi:dstEndRule>"
             b"<espi:dstOffset>0</espi:dstOffset><espi:dstStartRule>FFFFFFFF</espi:dstStartRule>"
             b"<espi:tzOffset>0</espi:tzOffset></espi:LocalTimeParameters></content></entry>\n"
             b'<entry><link rel="self" href="/ReadingType/1"/><content><espi:ReadingType>'
             b"<espi:accumulationBehaviour>4</espi:accumulationBehaviour><espi:flowDirection>1</espi:flowDirection>"
             b"<espi:intervalLength>900</espi:intervalLength><espi:powerOfTenMultiplier>0</espi:powerOfTenMultiplier>"
             b"<espi:uom>72</espi:uom></espi:ReadingType></content></entry>\n")


def espi_meter(days):
    parts = ['<entry><link rel="self" href="/UsagePoint/@@@@@@"/><title>@@@@@@</title>'
             "<content><espi:UsagePoint/></content></entry>\n"
             '<entry><link rel="self" href="/UsagePoint/@@@@@@/MeterReading/1"/>'
             '<link rel="related" href="/ReadingType/1"/><content><espi:MeterReading/></content></entry>\n']
    for day in range(days):
        parts.append('<entry><link rel="self" href="/UsagePoint/@@@@@@/MeterReading/1/IntervalBlock/%d"/>'
                     "<content><espi:IntervalBlock>\n" % day)
        for r in range(READINGS_PER_DAY):
            i = day * READINGS_PER_DAY + r
            parts.append("<espi:IntervalReading><espi:timePeriod><espi:duration>900</espi:duration>"
                         "<espi:start>%d</espi:start></espi:timePeriod><espi:value>%d</espi:value>"
                         "</espi:IntervalReading>\n" % (START + i * 900, 20000 + (i * 7919) % 15000))
        parts.append("</espi:IntervalBlock></content></entry>\n")
    return "".join(parts).encode()


def feed(pipe, meters, days, kind):
    block = csv_meter(days) if kind == "csv" else espi_meter(days)
    try:
        pipe.write(b"meter,start,minutes,kwh\n" if kind == "csv" else ESPI_HEAD)
        for meter in range(meters):
            pipe.write(block.replace(b"@@@@@@", b"M%05d" % meter))
        if kind == "espi":
            pipe.write(b"</feed>\n")
        pipe.close()
    except BrokenPipeError:
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    meters = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    days = int(sys.argv[3]) if len(sys.argv) > 3 else 365
    kind = sys.argv[4] if len(sys.argv) > 4 else "csv"
    options = sys.argv[5:]
    readings = meters * days * READINGS_PER_DAY
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen([binary, "meter", "--tz", "UTC", *options, "-"],
                                   stdin=subprocess.PIPE, stdout=sink, stderr=subprocess.PIPE)
        feeder = threading.Thread(target=feed, args=(process.stdin, meters, days, kind))
        start = time.monotonic()
        feeder.start()
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.monotonic() - start
        feeder.join()
        errors = process.stderr.read().decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 3):
        sys.exit(f"torve meter ended with status {code}:\n{errors[:2000]}")
    print(f"readings:      {readings:,} ({meters} meters, {days} days, {kind})")
    print(f"wall time:     {elapsed:.3f} s")
    print(f"readings/s:    {readings / elapsed:,.0f}")
    print(f"cpu time:      {usage.ru_utime + usage.ru_stime:.3f} s")
    print(f"peak memory:   {usage.ru_maxrss / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
