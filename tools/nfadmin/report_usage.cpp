// The report command's usage, which nfadmin prints without loading the report.
#include "report_command.h"

const char* const kReportUsage =
    "Usage: nfadmin report NUMBER --pdf FILE [DATABASE]    the invoice's report as PDF\n"
    "       nfadmin report NUMBER --text FILE [DATABASE]   the invoice's report as text\n"
    "NUMBER is the invoice number (Numero_NF), a whole number greater than zero.\n"
    "DATABASE is an alias or a folder name such as C:\\nota_fiscal; default nota_fiscal.\n";
