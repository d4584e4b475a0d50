// Painting a page: a PDF's text layer holds only what a reader can see, the characters inside a
// text's clip and outside the opaque boxes painted after it (a character partly hidden is
// kept), while the page looks as it did with each text drawn whole under its clip.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "page_painter.h"
#include "pdf_export.h"
#include "pdf_text.h"
#include "text_metrics.h"

using namespace report;
using namespace report_testing;

namespace {

const FontDef kFont{"Arial", 10};
const QString kDigits = "0123456789";  // digits share one width

// Positions in digit widths from the box's left edge.
struct HiddenText {
    const char* name;
    BoxAlignment alignment;
    double boxWidth;
    double clipLeft, clipRight;
    double coverLeft, coverRight;  // a white box painted after the text; equal for none
    bool coverWholeHeight;
    const char* textLayer;  // blanks collapsed
    int repeats = 1;        // the digits written this many times over
};

class HiddenTextTest : public ::testing::TestWithParam<HiddenText> {
protected:
    Page page() const {
        const HiddenText& c = GetParam();
        const double digit = textWidth(kFont, kDigits) / 10.0;
        const auto at = [&](double digits) { return kLeft + static_cast<Length>(digits * digit); };
        const Length height = lineHeight(kFont);
        Page page;
        page.bands.push_back({BandKind::Detail, kTop, height});
        Primitive text;
        text.kind = Primitive::Kind::Text;
        text.band = 0;
        text.area = {kLeft, kTop, at(c.boxWidth) - kLeft, height};
        text.clip = {at(c.clipLeft), kTop, at(c.clipRight) - at(c.clipLeft), height};
        text.text = kDigits.repeated(c.repeats);
        text.font = kFont;
        text.alignment = c.alignment;
        text.textWidth = textWidth(kFont, text.text);
        page.items.push_back(text);
        if (c.coverRight > c.coverLeft) {
            Primitive cover;
            cover.band = 0;
            cover.area = {at(c.coverLeft), kTop, at(c.coverRight) - at(c.coverLeft),
                          c.coverWholeHeight ? height : height / 2};
            page.items.push_back(cover);
        }
        return page;
    }

    static constexpr Length kLeft = mm(40), kTop = mm(20);
};

// The page as it was painted before texts were cut to what shows: fills, and each text whole
// under its clip.
void paintWholeTexts(QPainter& painter, const Page& page, double scale) {
    painter.scale(scale, scale);
    for (const Primitive& item : page.items) {
        const QRectF area(item.area.left, item.area.top, item.area.width, item.area.height);
        if (item.kind == Primitive::Kind::WhiteFill) painter.fillRect(area, Qt::white);
        if (item.kind != Primitive::Kind::Text) continue;
        painter.save();
        painter.setClipRect(QRectF(item.clip.left, item.clip.top, item.clip.width, item.clip.height));
        painter.setFont(reportFont(item.font));
        const int align = item.alignment == BoxAlignment::Right ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(area, Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip | align, item.text);
        painter.restore();
    }
}

QImage image(const std::function<void(QPainter&, double)>& paint) {
    const double dotsPerInch = 300;
    QImage image(static_cast<int>(deviceScale(dotsPerInch) * mm(100)),
                 static_cast<int>(deviceScale(dotsPerInch) * mm(30)), QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QPainter painter(&image);
    paint(painter, deviceScale(dotsPerInch));
    return image;
}

TEST_P(HiddenTextTest, TheTextLayerHoldsWhatShowsAndThePageLooksTheSame) {
    const Page drawn = page();
    QTemporaryDir dir;
    ReportDocument document;
    document.pages.push_back(drawn);
    savePdfFile(document, dir.filePath("page.pdf"));
    EXPECT_EQ(pdfText(dir.filePath("page.pdf")).simplified(), GetParam().textLayer);

    const QImage painted = image([&](QPainter& p, double scale) { paintPage(p, drawn, scale); });
    const QImage whole = image([&](QPainter& p, double scale) { paintWholeTexts(p, drawn, scale); });
    EXPECT_TRUE(painted == whole);
}

using A = BoxAlignment;
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenTextTest,
    ::testing::Values(
        HiddenText{"Whole", A::Left, 10, 0, 10, 0, 0, true, "0123456789"},
        HiddenText{"ClippedOnTheRight", A::Left, 10, 0, 4.5, 0, 0, true, "01234"},
        HiddenText{"SpillingLeftOfItsBox", A::Right, 4.5, 0, 4.5, 0, 0, true, "56789"},
        HiddenText{"UnderALaterBox", A::Left, 10, 0, 10, 2.5, 6.5, true, "012 6789"},
        HiddenText{"UnderALaterBoxPastItsClip", A::Left, 10, 0, 8.5, 2.5, 6.5, true, "012 678"},
        HiddenText{"LaterBoxShorterThanTheLine", A::Left, 10, 0, 10, 2.5, 6.5, false, "0123456789"},
        HiddenText{"WhollyCovered", A::Left, 10, 0, 10, -1, 11, true, ""},
        HiddenText{"LongTextClippedOnTheRight", A::Left, 10, 0, 4.5, 0, 0, true, "01234", 300},
        HiddenText{"LongTextSpillingLeftOfItsBox", A::Right, 4.5, 0, 4.5, 0, 0, true, "56789", 300}),
    [](const ::testing::TestParamInfo<HiddenText>& info) { return std::string(info.param.name); });

}  // namespace
