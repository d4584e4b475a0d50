#!/usr/bin/env bash
# Starts the CUPS scheduler on this machine (if it is not running) and adds the print queue
# notafiscal-pdf, whose cups-pdf backend writes every job as a PDF file into
# /var/spool/cups-pdf-notafiscal. Its default paper is A4. Prints the two variables the
# printing tests read:
#   eval "$(scripts/start-cups-queue.sh)"
# Needs root (or sudo) and the packages cups and printer-driver-cups-pdf.
set -euo pipefail
queue=notafiscal-pdf
out=/var/spool/cups-pdf-notafiscal
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

if ! lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
  "${as_root[@]}" cupsd >&2
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break; sleep 0.2; done
fi
lpstat -r | grep -q 'scheduler is running' || { echo "cupsd did not start" >&2; exit 1; }

# The queue's own cups-pdf settings (cups-pdf-<name>.conf for the URI cups-pdf:/<name>).
"${as_root[@]}" mkdir -p "$out"
printf 'Out %s\nAnonDirName %s\nUserUMask 0000\nLabel 1\n' "$out" "$out" |
  "${as_root[@]}" tee /etc/cups/cups-pdf-notafiscal.conf >/dev/null
# The PDF a job carries becomes PostScript on its way to cups-pdf; through cairo its fonts keep
# their text, so pdftotext can read the printed file back (Ghostscript's Type 3 fonts lose it).
# The queue's default paper is A4, unlike the report's; cups-pdf names each file after the job's
# name (TitlePref=1), followed by the job's number.
"${as_root[@]}" lpadmin -p "$queue" -E -v cups-pdf:/notafiscal \
  -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo \
  -o PageSize=A4 -o TitlePref=1 >&2
lpstat -p "$queue" >&2
echo "export NOTAFISCAL_TEST_CUPS_QUEUE=$queue NOTAFISCAL_TEST_CUPS_OUT=$out"
