#!/bin/sh
# CUPS backend of the printing tests: writes each job, byte for byte, to
# job-<id>.prn in the directory named by its device URI (torvefile:<dir>).
# The file appears only once it is complete.
if [ $# -eq 0 ]; then
  echo 'direct torvefile "Unknown" "TORVE test job files"'
  exit 0
fi
dir=${DEVICE_URI#torvefile:}
partial="$dir/.job-$1.partial"
if [ $# -ge 6 ]; then
  cat -- "$6" > "$partial" || exit 1
else
  cat > "$partial" || exit 1
fi
mv -- "$partial" "$dir/job-$1.prn"
