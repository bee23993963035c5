/*
 * Turns a Markdown manual into a Letter-size PDF with numbered chapters, a contents table with
 * page numbers, screenshots scaled to the page and a chapter footer on each page after the first.
 * writeManualPdf reads the file and prepareMarkdown strips comments and section marks while
 * listing the headings. Qt's Markdown parser then builds a QTextDocument laid out on the PDF
 * writer. ManualLayout pairs the list with the parsed heading blocks, numbers and styles them,
 * places the images and inserts the contents in one edit block; paginate then repeats the layout
 * until page numbers and heading breaks settle. Pages are painted into a ".part" file that is
 * renamed to the target at the end, and the result carries the page of each tagged section and the
 * page count.
 */
#include "app/ui/manual_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <map>
#include <vector>

#include "base/text_io.h"

namespace lw::app::ui {

namespace {

// A paragraph whose trimmed text equals this is replaced by the contents table; it also ends the
// centred title-page paragraphs.
const QString kContentsMarker = QStringLiteral("{{contents}}");
const QString kManualTitle = QStringLiteral("Launchwise Pro User's Manual");
const QColor kHeadingColour(0x1d, 0x35, 0x57);

// One entry per Markdown heading line outside code fences, in document order; insertContents keeps
// pointers to entries, so the vector must not grow or shrink after that.
struct Heading {
    int level = 0;
    QString title;
    QString section; // empty: not cited by help tags
    QString number;  // "3" for a chapter, "3.2" for a section, empty otherwise
    // Invalid until matchHeadings pairs the entry with its laid-out block.
    QTextBlock block;
};

// Strips the comments and the "{#section}" marks, and lists the headings in document order.
QString prepareMarkdown(const QString& source, std::vector<Heading>& headings, QString& error) {
    QString text = source;
    // Non-greedy with dot-matches-all, so a comment spanning lines is removed only up to its own
    // closing mark, not the file's last one; this runs before fences are seen, so it also strips
    // comments inside code.
    text.remove(QRegularExpression("<!--.*?-->", QRegularExpression::DotMatchesEverythingOption));
    // Example: "## Gears {#gears}" gives level 2, title "Gears" and section "gears"; without the
    // brace mark the section stays empty.
    static const QRegularExpression kHeading(R"(^(#{1,6})\s+(.*?)\s*(?:\{#([A-Za-z0-9-]+)\})?\s*$)");
    QStringList lines = text.split('\n');
    bool fence = false;
    for (QString& line : lines) {
        // The opening fence line sets fence and is skipped; the closing line clears it and,
        // starting with backticks, cannot match a heading.
        if (line.startsWith("```")) fence = !fence;
        if (fence) continue;
        const auto m = kHeading.match(line);
        if (!m.hasMatch()) continue;
        Heading h;
        h.level = static_cast<int>(m.captured(1).size());
        h.title = m.captured(2);
        h.section = m.captured(3);
        // A repeated section tag sets the error but the heading is still listed and the scan goes
        // on; the caller stops on any error.
        for (const Heading& other : headings)
            if (!h.section.isEmpty() && other.section == h.section)
                error = "section " + h.section + " is marked twice";
        headings.push_back(h);
        // The line is rewritten without the section mark and with one space, so the parser's
        // heading text equals h.title, which matchHeadings compares.
        line = m.captured(1) + " " + h.title;
    }
    return lines.join('\n');
}

class ManualLayout {
public:
    ManualLayout(QTextDocument& doc, double dpi) : m_doc(doc), m_dpi(dpi) {}

    // Lengths in text formats are pixels of a 96-dpi screen, which the layout scales to the page.
    static double px(double points) { return points * 96.0 / 72.0; }
    // Lengths drawn straight onto the page are in the writer's own dots.
    double dots(double points) const { return points * m_dpi / 72.0; }

    // Pairs heading blocks with list entries strictly in order by trimmed text; any extra, missing
    // or renamed heading fails, and it must run before numberChapters puts numbers into the block
    // text.
    bool matchHeadings(std::vector<Heading>& headings, QString& error) {
        size_t next = 0;
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() == 0) continue;
            if (next >= headings.size() || b.text().trimmed() != headings[next].title) {
                error = "heading '" + b.text() + "' could not be matched with its Markdown line";
                return false;
            }
            headings[next++].block = b;
        }
        if (next != headings.size()) {
            error = "a heading of the Markdown did not become a heading";
            return false;
        }
        return true;
    }

    // The first level-1 heading is the title and gets no number. Example: title, # A, ## B, ## C,
    // # D gives A "1", B "1.1", C "1.2", D "2"; level-2 headings before any chapter and all deeper
    // levels stay unnumbered.
    void numberChapters(std::vector<Heading>& headings) {
        int chapter = 0;
        int section = 0;
        bool title = true;
        for (Heading& h : headings) {
            if (h.level == 1 && title) {
                title = false;
                continue;
            }
            if (h.level == 1) {
                ++chapter;
                section = 0;
                h.number = QString::number(chapter);
            } else if (h.level == 2 && chapter > 0) {
                h.number = QString("%1.%2").arg(chapter).arg(++section);
            }
            if (h.number.isEmpty()) continue;
            QTextCursor c(h.block);
            // The number and three spaces go in front of the block text; Heading::title keeps the
            // bare title used by the contents table.
            c.insertText(h.number + "   ");
        }
    }

    // The block format is read from the block so the heading level the parser set is kept; only
    // margins, alignment and breaks change.
    void styleHeadings(const std::vector<Heading>& headings) {
        bool title = true;
        for (const Heading& h : headings) {
            QTextBlockFormat bf = h.block.blockFormat();
            QTextCharFormat cf;
            cf.setFontWeight(QFont::Bold);
            cf.setForeground(kHeadingColour);
            switch (h.level) {
            case 1:
                if (title) {
                    cf.setFontPointSize(26);
                    bf.setAlignment(Qt::AlignHCenter);
                    // The layout drops the top margin of a page's first block; a tall line sets the title
                    // down the page instead.
                    bf.setLineHeight(px(220), QTextBlockFormat::MinimumHeight);
                    bf.setBottomMargin(px(18));
                } else {
                    cf.setFontPointSize(20);
                    // A chapter always starts a page, where a top margin would be dropped, so it
                    // is zeroed.
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    bf.setTopMargin(0);
                    bf.setBottomMargin(px(14));
                }
                title = false;
                break;
            case 2:
                cf.setFontPointSize(14);
                bf.setTopMargin(px(16));
                bf.setBottomMargin(px(6));
                break;
            case 3:
                cf.setFontPointSize(12);
                bf.setTopMargin(px(12));
                bf.setBottomMargin(px(4));
                break;
            // Levels 4 to 6.
            default:
                cf.setFontPointSize(10.5);
                bf.setTopMargin(px(9));
                bf.setBottomMargin(px(2));
                break;
            }
            QTextCursor c(h.block);
            c.setBlockFormat(bf);
            // The whole block, number included, is selected; merging keeps character properties
            // the Markdown gave that cf does not set.
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.mergeCharFormat(cf);
        }
    }

    // The paragraphs between the title and the contents stand centred under the title, the first one larger.
    void styleTitlePage(const Heading& title) {
        bool first = true;
        // With neither a later heading nor the marker, every paragraph to the document's end is
        // centred.
        for (QTextBlock b = title.block.next(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() > 0 || b.text().trimmed() == kContentsMarker) break;
            QTextCursor c(b);
            QTextBlockFormat bf = b.blockFormat();
            bf.setAlignment(Qt::AlignHCenter);
            bf.setBottomMargin(px(first ? 10 : 8));
            if (!first) bf.setTopMargin(px(6));
            c.setBlockFormat(bf);
            QTextCharFormat cf;
            cf.setFontPointSize(first ? 15 : 10.5);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.mergeCharFormat(cf);
            first = false;
        }
    }

    // Body paragraphs, lists, code and tables get spacing in points of the printed page.
    void styleBody() {
        std::vector<QTextBlock> blocks;
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
            blocks.push_back(b);
        for (const QTextBlock& b : blocks) {
            if (b.blockFormat().headingLevel() > 0) continue;
            QTextCursor c(b);
            QTextBlockFormat bf = b.blockFormat();
            // Cell paragraphs get no margins; spacing inside tables comes from the cell padding
            // set below.
            if (c.currentTable()) {
                bf.setTopMargin(0);
                bf.setBottomMargin(0);
            } else if (b.textList()) {
                bf.setTopMargin(0);
                const QTextBlock after = b.next();
                // Items are compared by list object, so the last item of each list gets 6 points
                // below it and the others 2.5.
                const bool last = !after.isValid() || after.textList() != b.textList();
                bf.setBottomMargin(px(last ? 6 : 2.5));
            } else if (bf.nonBreakableLines()) {
                bf.setTopMargin(0);
                bf.setBottomMargin(0);
                bf.setLeftMargin(px(14));
                bf.setBackground(QColor(0xf2, 0xf2, 0xee));
                const QTextBlock after = b.next();
                // Consecutive unwrapped lines form one shaded, indented box with no gaps; only its
                // last line gets 7 points below.
                if (!after.isValid() || !after.blockFormat().nonBreakableLines()) bf.setBottomMargin(px(7));
            } else {
                bf.setTopMargin(0);
                bf.setBottomMargin(px(6));
            }
            c.setBlockFormat(bf);
        }
        // Only tables directly in the root frame are restyled; the contents table is inserted
        // after this runs, so it keeps its own borderless format.
        for (QTextFrame* f : m_doc.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(f);
            if (!table) continue;
            QTextTableFormat tf = table->format();
            tf.setBorder(px(0.6));
            tf.setBorderBrush(QColor(0x99, 0x99, 0x99));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderCollapse(true);
            tf.setCellSpacing(0);
            tf.setCellPadding(px(3));
            tf.setTopMargin(px(2));
            tf.setBottomMargin(px(8));
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // Qt repeats the header row at the top of each page a table runs onto.
            tf.setHeaderRowCount(1);
            table->setFormat(tf);
            // Collapsed borders are drawn from the cells' own borders.
            for (int row = 0; row < table->rows(); ++row) {
                for (int col = 0; col < table->columns(); ++col) {
                    QTextTableCell cell = table->cellAt(row, col);
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    cf.setBorder(px(0.6));
                    cf.setBorderBrush(QColor(0x99, 0x99, 0x99));
                    cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    // The first row is shaded as the header.
                    if (row == 0) cf.setBackground(QColor(0xe6, 0xea, 0xf2));
                    cell.setFormat(cf);
                }
            }
        }
    }

    // Screenshots at 120 dots per inch, never wider than the text nor taller than 60 % of the page.
    bool placeImages(const std::filesystem::path& folder, QString& error) {
        std::vector<QTextBlock> blocks;
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
            blocks.push_back(b);
        // Both limits are in writer dots, the unit the page size was set in.
        const double maxWidth = m_doc.pageSize().width();
        const double maxHeight = 0.6 * m_doc.pageSize().height();
        for (const QTextBlock& b : blocks) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.charFormat().isImageFormat()) continue;
                QTextImageFormat img = f.charFormat().toImageFormat();
                const QString name = img.name();
                // The image name from the Markdown is both the file name under the folder and the
                // resource URL the layout looks up.
                const auto file = folder / name.toStdString();
                QImage picture(QString::fromStdString(file.string()));
                if (picture.isNull()) {
                    error = "cannot read the picture " + QString::fromStdString(file.string());
                    return false;
                }
                // Registering the picture under its name lets the layout draw it without loading
                // the path itself.
                m_doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
                // Example: a 960-pixel screenshot at 120 per inch is 576 points, 9600 dots at
                // resolution 1200; on a text width of 8000 dots, shrink is about 0.83 and the
                // height scales by the same factor.
                double w = dots(72.0 * picture.width() / 120.0);
                double h = w * picture.height() / picture.width();
                const double shrink = std::min({1.0, maxWidth / w, maxHeight / h});
                w *= shrink;
                h *= shrink;
                // Image sizes are given in pixels of a 96-dpi screen; the layout scales them to the page.
                img.setWidth(w * 96.0 / m_dpi);
                img.setHeight(h * 96.0 / m_dpi);
                // Selects exactly the image fragment so only its format is replaced with the sized
                // one.
                QTextCursor c(&m_doc);
                c.setPosition(f.position());
                c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(img);
                // The whole paragraph holding an image is centred and spaced, including any text
                // it shares with the image.
                QTextBlockFormat bf = b.blockFormat();
                bf.setAlignment(Qt::AlignHCenter);
                bf.setTopMargin(px(4));
                bf.setBottomMargin(px(10));
                QTextCursor(b).setBlockFormat(bf);
            }
        }
        return true;
    }

    // The table of contents replaces its marker paragraph; the page numbers are filled in later.
    void insertContents(const std::vector<Heading>& headings) {
        QTextBlock marker;
        // If the marker appears more than once, only the last one is replaced.
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
            if (b.text().trimmed() == kContentsMarker) marker = b;
        // Without a marker, m_contents stays empty and m_toc null, so paginate never reads the
        // table.
        if (!marker.isValid()) return;
        for (const Heading& h : headings)
            if (!h.number.isEmpty()) m_contents.push_back(&h);
        QTextCursor c(marker);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The marker paragraph is emptied and reused for the "Contents" title, which has no
        // heading level and so is never treated as a heading later.
        c.removeSelectedText();
        QTextBlockFormat heading;
        heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        heading.setBottomMargin(px(12));
        c.setBlockFormat(heading);
        QTextCharFormat hf;
        hf.setFontPointSize(20);
        hf.setFontWeight(QFont::Bold);
        hf.setForeground(kHeadingColour);
        c.insertText("Contents", hf);
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(px(1.5));
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setColumnWidthConstraints(
            {QTextLength(QTextLength::PercentageLength, 90), QTextLength(QTextLength::PercentageLength, 10)});
        // A new empty block follows the title so the table is inserted after it.
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_toc = c.insertTable(static_cast<int>(m_contents.size()), 2, tf);
        for (size_t r = 0; r < m_contents.size(); ++r) {
            const Heading& h = *m_contents[r];
            QTextCharFormat cf;
            cf.setFontPointSize(10);
            if (h.level == 1) cf.setFontWeight(QFont::Bold);
            QTextCursor name = m_toc->cellAt(static_cast<int>(r), 0).firstCursorPosition();
            QTextBlockFormat bf;
            // Chapters sit flush and bold with 5 points above, except the first row; sections are
            // indented 18 points.
            bf.setLeftMargin(h.level == 1 ? 0 : px(18));
            bf.setTopMargin(h.level == 1 && r > 0 ? px(5) : 0);
            name.setBlockFormat(bf);
            name.insertText(h.number + "   " + h.title, cf);
            QTextCursor page = m_toc->cellAt(static_cast<int>(r), 1).firstCursorPosition();
            QTextBlockFormat right = bf;
            right.setLeftMargin(0);
            right.setAlignment(Qt::AlignRight);
            page.setBlockFormat(right);
            // A placeholder; paginate writes the real page once the layout is known.
            page.insertText("0", cf);
        }
    }

    // Pages are 1-based and their height excludes the footer band. Example: with a page height of
    // 12000, y 11999 is page 1 and y 12000 page 2.
    int pageOf(double y) const { return static_cast<int>(std::floor(y / m_doc.pageSize().height())) + 1; }

    // Uses the first or last laid-out line rather than the block's top, so a top margin ending on
    // the previous page does not decide the page; empty layouts fall back to the block rectangle.
    double lineTop(const QTextBlock& b, bool last = false) const {
        const QTextLayout* l = b.layout();
        if (!l || l->lineCount() == 0) return m_doc.documentLayout()->blockBoundingRect(b).top();
        const QTextLine line = l->lineAt(last ? l->lineCount() - 1 : 0);
        return l->position().y() + line.y();
    }

    // The extra unit counts a line starting just above a page boundary as on the next page.
    int pageOfBlock(const QTextBlock& b) const { return pageOf(lineTop(b) + 1.0); }

    // Lays the pages out until they settle: contents page numbers written, and no heading left at the foot
    // of a page with its text on the next.
    void paginate(const std::vector<Heading>& headings) {
        // Writing numbers and breaks changes the layout, which can move other entries; after 40
        // passes it returns with what the last pass left.
        for (int pass = 0; pass < 40; ++pass) {
            // Read the whole layout first, then change it in one edit block: every change lays the pages
            // out again.
            std::vector<std::pair<int, QString>> pages;
            // Only rows whose written number differs are collected, so a settled table adds no
            // edit.
            for (size_t r = 0; r < m_contents.size(); ++r) {
                const QString page = QString::number(pageOfBlock(m_contents[r]->block));
                if (cellText(static_cast<int>(r)) != page) pages.emplace_back(static_cast<int>(r), page);
            }
            // A heading left at the foot of a page goes to the next one, together with the headings
            // straight above it (a section title over its first spec's title).
            std::vector<QTextBlock> breaks;
            std::vector<QTextBlock> unbreak;
            for (const Heading& h : headings) {
                // Level-1 headings already always start a page.
                if (h.level < 2) continue;
                const QTextBlock next = h.block.next();
                if (!next.isValid()) continue;
                // The heading's last line and the next block's first line share a page, so nothing
                // is stranded.
                if (pageOf(lineTop(h.block, true) + 1.0) == pageOfBlock(next)) continue;
                QTextBlock first = h.block;
                // Walks up over stacked subheadings so the whole group moves to the next page
                // together.
                while (first.previous().isValid() && first.previous().blockFormat().headingLevel() >= 2)
                    first = first.previous();
                // A group right under a chapter title is left alone: breaking it would leave the
                // chapter title by itself.
                if (first.previous().isValid() && first.previous().blockFormat().headingLevel() == 1)
                    continue;
                if (first.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
                breaks.push_back(first);
                // The rest of the group is set back to automatic so only its first heading carries
                // the break, even if an earlier pass marked one of them.
                for (QTextBlock b = first.next(); b.isValid() && b.blockFormat().headingLevel() >= 2;
                     b = b.next())
                    unbreak.push_back(b);
            }
            // Settled: no changed page numbers and no stranded heading.
            if (pages.empty() && breaks.empty()) return;
            QTextCursor batch(&m_doc);
            batch.beginEditBlock();
            for (const auto& [row, page] : pages) {
                QTextTableCell cell = m_toc->cellAt(row, 1);
                QTextCursor c = cell.firstCursorPosition();
                // Selects the whole cell so the old number is replaced, not extended.
                c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                c.insertText(page);
            }
            for (const QTextBlock& b : breaks) {
                QTextBlockFormat bf = b.blockFormat();
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(b).setBlockFormat(bf);
            }
            for (const QTextBlock& b : unbreak) {
                QTextBlockFormat bf = b.blockFormat();
                bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                QTextCursor(b).setBlockFormat(bf);
            }
            batch.endEditBlock();
        }
    }

    QString cellText(int row) const {
        const QTextTableCell cell = m_toc->cellAt(row, 1);
        QTextCursor c = cell.firstCursorPosition();
        c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c.selectedText();
    }

private:
    QTextDocument& m_doc;
    double m_dpi;
    std::vector<const Heading*> m_contents;
    QTextTable* m_toc = nullptr;
};

} // namespace

ManualPdf writeManualPdf(const std::filesystem::path& markdown, const std::filesystem::path& imageFolder,
                         const std::filesystem::path& pdf) {
    ManualPdf result;
    const auto bytes = base::readBytes(markdown);
    if (!bytes) {
        result.error = "cannot read " + markdown.string();
        return result;
    }
    QString error;
    std::vector<Heading> headings;
    const QString text = prepareMarkdown(
        QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size())), headings, error);
    // A repeated section tag fails before any file is opened.
    if (!error.isEmpty()) {
        result.error = error.toStdString();
        return result;
    }

    const QString target = QString::fromStdString(pdf.string());
    // Painting goes to the ".part" name; the target is replaced only by the rename after painting
    // ends.
    const QString temp = target + ".part";
    {
        QPdfWriter writer(temp);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // 20 mm left and right, 16 top, 12 bottom.
        writer.setPageMargins(QMarginsF(20, 16, 20, 12), QPageLayout::Millimeter);
        writer.setTitle(kManualTitle);
        writer.setCreator("Launchwise Pro");
        const double dpi = writer.resolution();
        QTextDocument doc;
        ManualLayout manual(doc, dpi);
        // A 26-point band at the foot of each page is kept out of the document's page height for
        // the footer.
        const double footer = manual.dots(26);
        doc.setUndoRedoEnabled(false);
        // Laying out on the writer makes the fonts measure as they print.
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setDefaultFont(QFont("DejaVu Sans", 10));
        // Page margins come from the writer, so the document adds none.
        doc.setDocumentMargin(0);
        doc.setIndentWidth(manual.px(16));
        doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
        doc.setPageSize(QSizeF(writer.width(), writer.height() - footer));

        {
            // One edit block: the pages are laid out once after the styling, not after every change.
            QTextCursor batch(&doc);
            batch.beginEditBlock();
            // Order matters: matching before numbering, which changes block text; heading styling
            // after numbering so the number is styled too; the title page after the body so its
            // centring wins; contents last so styleBody leaves its table alone.
            if (!manual.matchHeadings(headings, error) || !manual.placeImages(imageFolder, error)) {
                batch.endEditBlock();
                result.error = error.toStdString();
                return result; // nothing was painted, so the writer leaves no file
            }
            manual.numberChapters(headings);
            manual.styleHeadings(headings);
            manual.styleBody();
            if (!headings.empty()) manual.styleTitlePage(headings.front());
            manual.insertContents(headings);
            batch.endEditBlock();
        }
        // Runs outside the edit block because each pass reads the finished layout.
        manual.paginate(headings);

        std::map<int, QString> chapterAt; // first page of each chapter -> its footer text
        for (const Heading& h : headings) {
            const int page = manual.pageOfBlock(h.block);
            // Only headings with a section tag are listed, each with its 1-based page.
            if (!h.section.isEmpty()) result.sections.set(h.section.toStdString(), page);
            if (h.level == 1 && !h.number.isEmpty()) chapterAt[page] = h.number + "   " + h.title;
        }
        // Counted after paginate, so the settled layout sets the number of pages painted.
        result.pageCount = doc.pageCount();

        QPainter p(&writer);
        const double pageHeight = doc.pageSize().height();
        const double width = doc.pageSize().width();
        QFont footFont("DejaVu Sans", 8);
        for (int page = 0; page < result.pageCount; ++page) {
            if (page > 0) writer.newPage();
            p.save();
            // Shifts the continuous layout up so this page's slice lands at the top of the sheet,
            // clipped to one page height.
            p.translate(0, -page * pageHeight);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = QRectF(0, page * pageHeight, width, pageHeight);
            ctx.palette.setColor(QPalette::Text, Qt::black);
            p.setClipRect(ctx.clip);
            doc.documentLayout()->draw(&p, ctx);
            p.restore();
            if (page == 0) continue; // the title page goes without a footer
            QString chapter = kManualTitle;
            // The map is ordered by page, so the last chapter starting on or before this page
            // wins; pages before the first chapter show the manual title. Example: chapters
            // starting on pages 3 and 7 give page 5 the first chapter's text.
            for (const auto& [first, text] : chapterAt)
                if (first <= page + 1) chapter = text;
            // The footer fills the lower 65 % of the band below the text, with a rule along its
            // top.
            const QRectF foot(0, pageHeight + footer * 0.35, width, footer * 0.65);
            p.setPen(QPen(QColor(0x99, 0x99, 0x99), manual.dots(0.5)));
            p.drawLine(QPointF(0, foot.top()), QPointF(width, foot.top()));
            p.setFont(footFont);
            p.setPen(QColor(0x44, 0x44, 0x44));
            p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, chapter);
            p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QString::number(page + 1));
        }
        p.end();
    }
    std::error_code ec;
    // Replaces any existing file at the target; on failure the error names the target.
    std::filesystem::rename(temp.toStdString(), pdf, ec);
    if (ec) {
        result.error = "cannot write " + pdf.string() + ": " + ec.message();
        return result;
    }
    // Success is set only after the rename.
    result.ok = true;
    return result;
}

} // namespace lw::app::ui
