#include "BrowserEngineFixture.h"

#include "app/desktop/DocumentDrawing.h"
#include "app/desktop/PdfPages.h"
#include "platform/base/StringTable.h"
#include "tests/support/Scratch.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace desktop::testing {
namespace {

// A PDF file of these objects (numbered from 1, the first the catalogue),
// with a correct cross-reference table.
std::string pdfOf(const std::vector<std::string>& objects) {
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<</Size " + std::to_string(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// `count` pages of this media box, a line of text on each.
std::string pagesPdf(int count, const std::string& mediaBox) {
    std::vector<std::string> objects{"<</Type/Catalog/Pages 2 0 R>>", "", "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
                                     "<</Length 44>>\nstream\nBT /F1 12 Tf 10 10 Td (Loan agreement) Tj ET\nendstream"};
    std::string kids;
    for (int i = 0; i < count; ++i) {
        kids += std::to_string(i + 5) + " 0 R ";
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[" + mediaBox +
                          "]/Resources<</Font<</F1 3 0 R>>>>/Contents 4 0 R>>");
    }
    objects[1] = "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(count) + ">>";
    return pdfOf(objects);
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class BrowserDocumentTest : public BrowserEngineTest {
protected:
    // Shows the file as a downloaded document and waits, with a bound that
    // only a fault reaches, until its page is there.
    void show(const std::string& contents, const std::string& name = "qv-browser-document.download") {
        const auto file = tests::scratchFolder() / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
        QElapsedTimer elapsed;
        elapsed.start();
        web->loadFile(file);
        ASSERT_TRUE(loaded());
        EXPECT_LT(elapsed.elapsed(), std::chrono::milliseconds(DocumentDrawing::bound).count() + 20000)
            << "given up within the drawing's bound";
        std::filesystem::remove(file);
    }
    std::string text() { return pageValue(engine(), "document.body.innerText").toString().trimmed().toStdString(); }
    // The sizes of the page's pictures, each "WxH", once all have loaded.
    std::vector<std::string> pictures() {
        std::vector<std::string> sizes;
        for (const QVariant& size :
             pageValue(engine(), "Array.from(document.images).map(i => i.complete && i.naturalWidth > 0 ? "
                                 "i.naturalWidth + 'x' + i.naturalHeight : 'broken')")
                 .toList())
            sizes.push_back(size.toString().toStdString());
        return sizes;
    }
};

// Hostile files end in pages of bounded size or in the unreadable text,
// within the bound, with this process's memory bounded; the next good
// document still draws.
TEST_F(BrowserDocumentTest, HostileFilesEndInBoundedPagesOrTheUnreadableText) {
    const std::string a4 = "0 0 595 842";
    const std::string unreadable = base::localized("str_document_unreadable");
    const std::string cut = base::localized("str_document_cut");
    struct Case {
        const char* name;
        std::string contents;
        std::string fileName;
        std::size_t pages; // 0: the unreadable text; with `cut`, at most
        bool cut = false;
    };
    const std::vector<Case> cases{
        {"a page tree that lists itself",
         pdfOf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[2 0 R]/Count 1>>"}), "", 0},
        {"a good document after it", pagesPdf(2, a4), "", 2},
        {"a long narrow page", pagesPdf(1, "0 0 20 14400"), "", 1},
        {"a tiny-width page", pagesPdf(1, "0 0 0.0001 800"), "", 1},
        {"a huge page", pagesPdf(1, "0 0 1e30 1e30"), "", 1},
        {"many pages", pagesPdf(3000, a4), "", PdfPages::kPages, true},
        {"a leading newline", "\n" + pagesPdf(1, a4), "", 1},
        {"empty", "", "", 0},
        {"HTML named as a PDF", "<html><body><script>document.title = 'ran'</script>", "document.pdf", 0},
        {"HTML", "<!DOCTYPE html><html><body><script>document.title = 'ran'</script>", "page.html", 0},
    };
    start();
    const long before = peakKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.contents, c.fileName.empty() ? "qv-browser-document.download" : c.fileName);
        EXPECT_NE(pageValue(engine(), "document.title").toString().toStdString(), "ran") << "never run as a page";
        const auto sizes = pictures();
        if (c.cut) EXPECT_TRUE(!sizes.empty() && sizes.size() <= c.pages) << sizes.size() << " pictures";
        else EXPECT_EQ(sizes.size(), c.pages);
        for (const std::string& size : sizes) {
            int width = 0;
            int height = 0;
            ASSERT_EQ(std::sscanf(size.c_str(), "%dx%d", &width, &height), 2) << size;
            EXPECT_LE(static_cast<double>(width) * height, PdfPages::kPagePixels);
            EXPECT_LE(height, PdfPages::kPageHeight);
        }
        if (c.pages == 0) EXPECT_EQ(text(), unreadable);
        else EXPECT_EQ(text(), c.cut ? cut : "");
    }
    EXPECT_LT(peakKilobytes() - before, 256 * 1024) << "kilobytes more at the peak";
}

// A document replaced while it is drawn stops being drawn: the next one is
// not held up by it.
TEST_F(BrowserDocumentTest, ADocumentReplacedWhileItIsDrawnDoesNotHoldUpTheNext) {
    start();
    const auto file = tests::scratchFolder() / "qv-browser-document-endless.download";
    std::ofstream(file) << pdfOf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[2 0 R]/Count 1>>"});
    web->loadFile(file);
    QElapsedTimer elapsed;
    elapsed.start();
    show(pagesPdf(1, "0 0 595 842"));
    EXPECT_LT(elapsed.elapsed(), std::chrono::milliseconds(DocumentDrawing::bound).count());
    EXPECT_EQ(pictures().size(), 1u);
    std::filesystem::remove(file);
}

} // namespace
} // namespace desktop::testing
