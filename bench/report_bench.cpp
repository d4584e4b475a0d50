// The invoice report against plain programs doing the same work, in one run. For invoices of
// 100, 10,000 and 100,000 items (a database made in a temporary folder), each job runs in a
// process of its own so its peak memory is its own:
//   pdf        nfadmin report N --pdf: the band engine's run to a PDF file
//   base-pdf   a plain QPainter on QPdfWriter, reading the join with the sqlite3 C API, painting
//              the same texts with the same fonts at the same places over the same white boxes,
//              one drawText per text, on the same number of Letter pages
//   preview    the print screen's preview window (offscreen) produced to its last page
//   text       the nfadmin program itself, report N --text, timed as a whole process
//   sqlite3    the sqlite3 shell printing the same join, timed as a whole process
// Each pair of jobs runs in turn, ROUNDS times (default 5); it prints the median time, the
// peak resident memory and the file size of each, and the ratios of the report to its
// baseline. Run: build/bench/report_bench [--rounds N] [ITEMS...]   (TMPDIR for the folder)
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "admin.h"
#include "command_line.h"
#include "default_session.h"
#include "engine/config.h"
#include "engine/sqlite/sqlite_storage.h"
#include "invoice_layout.h"
#include "invoice_report.h"
#include "preview_window.h"
#include "query.h"
#include "report_preview.h"
#include "report_command.h"
#include "report_query.h"
#include "text_metrics.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "report_bench: %s\n", what.c_str());
    std::exit(1);
}

class Sqlite {
public:
    explicit Sqlite(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) fail(sqlite3_errmsg(db_));
    }
    ~Sqlite() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(db_) + (": " + sql));
    }
    // Steps `sql` to its end, handing each row to `row`.
    void each(const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db_));
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    }

private:
    sqlite3* db_ = nullptr;
};

std::string databaseFile(const std::string& folder) { return folder + "/" + engine::SqliteStorage::kFileName; }

// Invoice 1 of `items` items over 100 products, one of them with a description longer than
// the room before the unit price.
void makeInvoice(const std::string& folder, int items) {
    nfadmin::initDatabase(folder, false);
    Sqlite db(databaseFile(folder));
    db.exec("BEGIN");
    db.exec("INSERT INTO pessoa (Id_Cliente, Nome) VALUES (1, 'Maria da Silva')");
    db.exec("INSERT INTO endereco (Id_Endereco, Id_Cliente, Logradouro) VALUES (1, 1, 'Rua A, 1')");
    db.exec("INSERT INTO nota_fiscal (Numero_NF, Id_Cliente, Id_Endereco, Data) VALUES (1, 1, 1, '01012024')");
    for (int p = 1; p <= 100; ++p) {
        const std::string description =
            p == 7 ? "Descricao muito longa que passa por baixo do preco unitario" : "Produto " + std::to_string(p);
        db.exec("INSERT INTO produto (Id_Produto, Produto, Descricao, Valor) VALUES (" + std::to_string(p) +
                ", 'P" + std::to_string(p) + "', '" + description + "', " + std::to_string(p) + ".25)");
    }
    for (int i = 0; i < items; ++i)
        db.exec("INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) VALUES (1, " +
                std::to_string(i % 100 + 1) + ", " + std::to_string(i % 7 + 1) + ")");
    db.exec("COMMIT");
}

std::string reportSql() { return report::requestStatement("1").join('\n').toStdString(); }

// ---- the baselines ---------------------------------------------------------------------------

// Paints the invoice as a plain program would: every box's white area, then its text with one
// drawText, bands placed by the same heights and the same page breaks.
class BasePdf {
public:
    explicit BasePdf(const std::string& out) : writer_(QString::fromStdString(out)) {
        writer_.setResolution(1200);
        writer_.setPageSize(QPageSize(QPageSize::Letter));
        writer_.setPageMargins(QMarginsF(0, 0, 0, 0));
        painter_.begin(&writer_);
        const double scale = writer_.logicalDpiX() / 2540.0;
        painter_.scale(scale, scale);
        painter_.setPen(Qt::black);
    }
    ~BasePdf() { painter_.end(); }

    void run(const std::string& folder) {
        const report::ReportLayout& layout = report::invoiceLayout();
        double total = 0;
        bool first = true;
        Sqlite(databaseFile(folder)).each(reportSql(), [&](sqlite3_stmt* row) {
            if (first) {
                band(*layout.band(report::BandKind::Title),
                     {QString::number(sqlite3_column_int(row, 0))});
                band(*layout.band(report::BandKind::ColumnHeader), {});
                first = false;
            }
            const report::BandDef& detail = *layout.band(report::BandKind::Detail);
            if (detail.height >= room()) newPage();
            const double quantity = sqlite3_column_double(row, 9);
            const double price = sqlite3_column_double(row, 11);
            total += price * quantity;
            band(detail, {QString(), QString::number(quantity),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 10))),
                          QStringLiteral("R$ %1").arg(price, 0, 'f', 2),
                          QString::number(sqlite3_column_double(row, 12))});
        });
        const report::BandDef& summary = *layout.band(report::BandKind::Summary);
        if (summary.height >= room()) newPage();
        band(summary, {QStringLiteral("R$ %1").arg(total, 0, 'f', 2)});
    }
    int pages() const { return pages_; }

private:
    report::Length room() const { return report::mm(279.4 - 10 - 7.14) - position_; }

    void newPage() {
        writer_.newPage();
        ++pages_;
        position_ = report::mm(10);
        band(*report::invoiceLayout().band(report::BandKind::ColumnHeader), {});
    }

    // Labels print their captions; data boxes the texts given, in order.
    void band(const report::BandDef& def, const QStringList& values) {
        const report::Length left = report::mm(10);
        painter_.fillRect(QRectF(left, position_, report::mm(195.79), def.height), Qt::white);
        int value = 0;
        for (const report::BoxDef& box : def.boxes) {
            const QString text = box.kind == report::BoxKind::Label ? box.text : values.value(value++);
            const QRectF area(left + box.left, position_ + box.top, box.width, box.height);
            painter_.fillRect(area, Qt::white);
            if (text.isEmpty()) continue;
            painter_.setFont(report::reportFont(box.font.family.isEmpty() ? report::invoiceLayout().font : box.font));
            const int align = box.alignment == report::BoxAlignment::Right    ? Qt::AlignRight
                              : box.alignment == report::BoxAlignment::Center ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft;
            painter_.drawText(area, align | Qt::AlignTop | Qt::TextDontClip, text);
        }
        position_ += def.height;
    }

    QPdfWriter writer_;
    QPainter painter_;
    report::Length position_ = report::mm(10);
    int pages_ = 1;
};

// ---- one job in this process -----------------------------------------------------------------

// The print screen's preview of invoice 1, produced to its end and then closed.
void preview() {
    Query query(QStringLiteral("Query1"));
    report::InvoiceReport invoice(query);
    invoice.openInvoice(QStringLiteral("1"));
    report::ReportPreview preview(invoice);
    int pages = 0;
    QObject::connect(&preview, &report::ReportPreview::previewReady, [&pages](report::PreviewWindow* window) {
        pages = window->pageCount();
        window->close();
    });
    preview.preview();
    std::printf("preview: %d pages\n", pages);
}

int runJob(const std::string& job, const std::string& folder, const std::string& out) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "report_bench";
    static char* argv[] = {name, nullptr};
    // The preview needs widgets; the other jobs make what nfadmin makes.
    std::unique_ptr<QGuiApplication> application =
        job == "preview" ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    resetDefaultSession([folder] {
        engine::EngineConfig config;
        config.aliases["nota_fiscal"] = folder;
        return config;
    });
    const auto start = Clock::now();
    if (job == "pdf") {
        if (reportCommand({"1", "--pdf", out}) != 0) fail("nfadmin report failed");
    } else if (job == "preview") {
        preview();
    } else {
        BasePdf pdf(out);
        pdf.run(folder);
        std::printf("base-pdf: %d pages\n", pdf.pages());
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::fprintf(stderr, "TIME %.3f\n", ms);
    return 0;
}

struct Result {
    double ms = 0;
    double peakMb = 0;
    double sizeMb = 0;
};

// Runs `command` in a child process with `environment` added, its output to `out` when given.
// Its time is what the child measured (a line "TIME ms" on its stderr) or, for a whole process,
// from its start to its end as this process sees them; its memory is the child's peak.
Result measure(const std::vector<std::string>& command, const std::string& out, bool wholeProcess,
               const std::vector<std::string>& environment = {}, const std::string& stdoutFile = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) fail("pipe");
    std::fflush(stdout);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        if (!freopen(stdoutFile.empty() ? "/dev/null" : stdoutFile.c_str(), "w", stdout)) _exit(126);
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(command.front() + " failed: " + output);
    Result result;
    const std::size_t at = output.find("TIME ");
    result.ms = wholeProcess ? elapsed : at != std::string::npos ? std::atof(output.c_str() + at + 5) : 0;
    result.peakMb = usage.ru_maxrss / 1024.0;
    result.sizeMb = QFileInfo(QString::fromStdString(out)).size() / 1e6;
    return result;
}

// The median time; the largest peak memory; the file size (the same every round).
Result median(std::vector<Result> rounds) {
    std::sort(rounds.begin(), rounds.end(), [](const Result& a, const Result& b) { return a.ms < b.ms; });
    Result result = rounds[rounds.size() / 2];
    for (const Result& round : rounds) result.peakMb = std::max(result.peakMb, round.peakMb);
    return result;
}

// Whether the sqlite3 shell can be run.
bool haveSqliteShell() {
    return std::system("sqlite3 -version > /dev/null 2>&1") == 0;
}

struct Row {
    const char* job;
    Result result;
};

void print(int items, const Row& report, const Row& baseline) {
    std::printf("%7d  %-9s %10.1f %10.1f %10.3f\n", items, report.job, report.result.ms, report.result.peakMb,
                report.result.sizeMb);
    std::printf("%7d  %-9s %10.1f %10.1f %10.3f   time %.2fx, peak %+.1f MB\n", items, baseline.job,
                baseline.result.ms, baseline.result.peakMb, baseline.result.sizeMb,
                report.result.ms / baseline.result.ms, report.result.peakMb - baseline.result.peakMb);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--job") == 0) return runJob(argv[2], argv[3], argv[4]);
    const bench::CommandLine words(
        "report_bench",
        "Usage: report_bench [--rounds N] [ITEMS...]\n"
        "ITEMS: an invoice's items, at least 1 each; default 100 10000 100000.\n"
        "N: how many times each pair of jobs runs, at least 1; default 5.\n"
        "The databases and files go to a temporary folder under TMPDIR.\n",
        argc, argv);
    std::vector<int> counts;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            if (i + 1 == argc) words.refuse("--rounds needs a number");
            rounds = words.number(argv[++i], "ROUNDS", 1);
        } else {
            counts.push_back(words.number(argv[i], "ITEMS", 1));
        }
    }
    if (counts.empty()) counts = {100, 10000, 100000};
    const bool sqliteShell = haveSqliteShell();
    if (!sqliteShell) std::printf("no sqlite3 shell: the text export runs without its baseline\n");

    QTemporaryDir root(QDir::tempPath() + "/report_bench_XXXXXX");
    if (!root.isValid()) fail("no temporary folder");
    const std::string self = argv[0];
    std::printf("%7s  %-9s %10s %10s %10s   %-28s\n", "items", "job", "time ms", "peak MB", "file MB",
                "report / baseline");
    std::vector<double> peaks[3];
    for (int items : counts) {
        const std::string folder = root.filePath(QString("invoice%1").arg(items)).toStdString();
        makeInvoice(folder, items);
        const std::string config = root.filePath(QString("engine%1.ini").arg(items)).toStdString();
        if (FILE* file = std::fopen(config.c_str(), "w")) {
            std::fprintf(file, "[Aliases]\nnota_fiscal=%s\n", folder.c_str());
            std::fclose(file);
        }
        const std::vector<std::string> environment{"NOTAFISCAL_ENGINE_CONFIG=" + config,
                                                   "QT_QPA_PLATFORM=offscreen"};
        const std::string base = root.filePath(QString("out%1").arg(items)).toStdString();
        auto job = [&](const char* name, const std::string& out) {
            return measure({self, "--job", name, folder, out}, out, false);
        };
        std::vector<Result> pdf, basePdf, preview, text, shell;
        for (int round = 0; round < rounds; ++round) {
            pdf.push_back(job("pdf", base + ".pdf"));
            basePdf.push_back(job("base-pdf", base + "-base.pdf"));
            preview.push_back(job("preview", base + ".none"));
            text.push_back(measure({NF_NFADMIN, "report", "1", "--text", base + ".txt"}, base + ".txt", true,
                                   environment));
            if (sqliteShell)
                shell.push_back(measure({"sqlite3", databaseFile(folder), reportSql()}, base + "-shell.txt", true,
                                        {}, base + "-shell.txt"));
        }
        const Row basePdfRow{"base-pdf", median(basePdf)};
        print(items, {"pdf", median(pdf)}, basePdfRow);
        print(items, {"preview", median(preview)}, basePdfRow);
        if (sqliteShell)
            print(items, {"text", median(text)}, {"sqlite3", median(shell)});
        else
            std::printf("%7d  %-9s %10.1f %10.1f\n", items, "text", median(text).ms, median(text).peakMb);
        peaks[0].push_back(median(pdf).peakMb);
        peaks[1].push_back(median(preview).peakMb);
        peaks[2].push_back(median(text).peakMb);
    }
    if (counts.size() > 1)
        std::printf("peak memory growth from %d to %d items: pdf %+.1f MB, preview %+.1f MB, text %+.1f MB\n",
                    counts.front(), counts.back(), peaks[0].back() - peaks[0].front(),
                    peaks[1].back() - peaks[1].front(), peaks[2].back() - peaks[2].front());
    return 0;
}
