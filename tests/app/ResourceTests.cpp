// The program's resources as the program reads them: the string table, menu, accelerators,
// toolbar record and bitmap, icon and About box layout.
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>

#include <gtest/gtest.h>

#include "app/ResourceIds.h"
#include "app/shell/qt/Dialog.h"
#include "app/shell/qt/Resources.h"
#include "app/shell/qt/ToolBarResource.h"

namespace {

// Pins the program's resources to exact values, so that a changed string, menu item, key or pixel
// fails a test. Tests that need a shipped resource build their own Resources on kResourceRoot and
// pass the bytes to Qt's JSON and image readers or to the shell's parsers. They share no state and
// can run in any order. The parsers are also fed malformed input, which they must answer with an
// empty optional. BoxOf and CountOf turn button images into sizes and counts, compared with alpha
// masked off.
shell::Resources ProgramResources()
{
    return shell::Resources(QString::fromLatin1(kResourceRoot));
}

TEST(StringTable, HoldsEveryTextTheFrameAndFrameworkShow)
{
    // A newline splits a string into the fields that Field(id, n) returns, so empty fields count.
    // Entry 128 has seven: 0 and 2 are "Zarvex", 1, 3 and 4 are empty, 5 and 6 are
    // "Zarvex.Document". Dropping one newline would move every field behind it.
    const struct {
        unsigned id;
        const char* text;
    } cases[] = {
        {128, "Zarvex\n\nZarvex\n\n\nZarvex.Document\nZarvex.Document"},
        {32771, "Set the algorithm going"},
        {32772, "Pause the algorithm"},
        {32774, "Stop this algorithm and reset"},
        {32775, "Reset and play"},
        {32776, "Toggle rotating display"},
        {57344, "Zarvex"},
        {57345, "Ready"},
        {57665, "Quit the application; prompts to save documents\nExit"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
        {59392, "Show or hide the toolbar\nToggle ToolBar"},
        {59393, "Show or hide the status bar\nToggle StatusBar"},
        {61184, "Change the window size"},
        {61185, "Change the window position"},
        {61186, "Reduce the window to an icon"},
        {61187, "Enlarge the window to full size"},
        {61188, "Switch to the next document window"},
        {61189, "Switch to the previous document window"},
        {61190, "Close the active window and prompts to save the documents"},
        {61202, "Restore the window to normal size"},
        {61203, "Activate Task List"},
        {59136, "EXT"},
        {59140, "OVR"},
        {59141, "REC"},
    };
    const shell::Resources res = ProgramResources();
    // String gives an optional, and it is compared with a filled one, so an id missing from the
    // table fails just as a wrong text does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(res.String(c.id), std::optional<QString>(QString::fromUtf8(c.text)));
    }
    // The prompts of commands nothing offers are there too.
    for (unsigned id : {57600u, 57601u, 57602u, 57603u, 57604u, 57632u, 57633u, 57634u, 57635u,
                        57636u, 57637u, 57640u, 57641u, 57642u, 57643u, 57644u, 57653u, 57680u,
                        57681u}) {
        SCOPED_TRACE(id);
        // value_or turns a missing id into an empty string, so missing and empty both fail; the
        // wording itself is left open.
        EXPECT_FALSE(res.String(id).value_or(QString()).isEmpty());
    }
    // The upper bound is inclusive: 57616 to 57631 are sixteen ids that carry one and the same
    // text.
    for (unsigned id = 57616; id <= 57631; ++id)
        EXPECT_EQ(res.String(id), std::optional<QString>(QStringLiteral("Open this document")));
}

TEST(StringTable, AboutHasOneSentencePromptAndTooltipAnimationCommandsNoTooltip)
{
    const shell::Resources res = ProgramResources();
    const QString prompt = res.Field(57664, 0);
    EXPECT_EQ(res.Field(57664, 1), QStringLiteral("About"));
    EXPECT_FALSE(prompt.isEmpty());
    // Looks for a full stop anywhere in the prompt, so one at its very end fails too.
    EXPECT_FALSE(prompt.contains(QLatin1Char('.'))) << "one sentence, no full stop inside";
    // A missing id would pass this loop as an empty string; the exact texts in the test above are
    // what prove these five ids exist.
    for (unsigned id : {32771u, 32772u, 32774u, 32775u, 32776u})
        EXPECT_FALSE(res.String(id).value_or(QString()).contains(QLatin1Char('\n'))) << id;
}

// Every command and string id written in app/res/commands.json (where the C++ header and the page take
// them from) has its prompt in the string table, for the status bar to show. The separator is
// no command, and the print command the shell sends itself has no menu item to prompt for.
TEST(CommandIds, EveryNamedCommandHasItsPromptInTheStringTable)
{
    // QStringLiteral needs a literal, so the build has to define this macro as a quoted path.
    QFile file(QStringLiteral(ZARVEX_COMMANDS_JSON));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject groups = QJsonDocument::fromJson(file.readAll()).object();
    // QJsonObject returns its keys sorted, so the order in the file does not matter, but a third
    // group or a renamed one stops the test here.
    ASSERT_EQ(groups.keys(), (QStringList{QStringLiteral("program"), QStringLiteral("shell")}));
    const shell::Resources res = ProgramResources();
    int named = 0;
    for (const QJsonValue& group : groups) {
        const QJsonObject ids = group.toObject();
        // The count goes up in the loop header, so entries left by continue are counted as well.
        for (auto it = ids.begin(); it != ids.end(); ++it, ++named) {
            if (it.key() == QLatin1String("ID_SEPARATOR") || it.key() == QLatin1String("ID_FILE_PRINT_DIRECT"))
                continue;
            const auto id = static_cast<unsigned>(it.value().toInt());
            EXPECT_FALSE(res.Field(id, 0).isEmpty())
                << it.key().toStdString() << " = " << id;
        }
    }
    // The total covers both groups, skipped entries included; adding or removing an id in the JSON
    // means changing this number.
    EXPECT_EQ(named, 22);
}

TEST(MenuResource, HasFileViewSwarmHelpWithTheirItemsAndNothingElse)
{
    // JSON that does not parse, or is not an array, becomes an empty array here and then fails the
    // comparison at the end.
    const QJsonArray menu =
        QJsonDocument::fromJson(ProgramResources().Load(shell::Resources::MenuName(128))).array();
    QStringList seen;
    for (const QJsonValue& popup : menu) {
        QStringList items;
        for (const QJsonValue& item : popup[QStringLiteral("items")].toArray())
            items << item[QStringLiteral("text")].toString() + QLatin1Char('=') +
                         QString::number(item[QStringLiteral("id")].toInt());
        // Each popup is flattened into one string, title first and then text=id pairs, so a single
        // comparison covers order, texts, ids and unexpected extra items.
        seen << popup[QStringLiteral("text")].toString() + QLatin1Char(':') + items.join(QLatin1Char(','));
    }
    // The part after the tab is only the shortcut shown beside the text. The accelerator table
    // binds Ctrl+T to the same 32777, so the two have to change together.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("&File:E&xit=57665"),
                                 QStringLiteral("&View:&Toolbar=59392,&Status Bar=59393"),
                                 QStringLiteral("&Swarm:&Settings...=32778,&Trails\tCtrl+T=32777"),
                                 QStringLiteral("&Help:&About Zarvex...=57664")}));
}

TEST(AcceleratorResource, HasTheFourteenKeysAndTheirCommands)
{
    const QJsonArray table = QJsonDocument::fromJson(
                                 ProgramResources().Load(shell::Resources::AcceleratorsName(128)))
                                 .array();
    QStringList seen;
    for (const QJsonValue& entry : table) {
        // Parsing the keys and writing them back gives one spelling to compare: "ctrl+n" in the
        // resource would still come out as "Ctrl+N".
        const QKeySequence keys(entry[QStringLiteral("keys")].toString(), QKeySequence::PortableText);
        ASSERT_FALSE(keys.isEmpty()) << entry[QStringLiteral("keys")].toString().toStdString();
        seen << keys.toString(QKeySequence::PortableText) + QLatin1Char('=') +
                    QString::number(entry[QStringLiteral("id")].toInt());
    }
    // The order is compared too. Some commands have two keys, such as 57643 with Ctrl+Z and
    // Alt+Backspace, so neither ids nor line count alone would describe the table.
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("Ctrl+N=57600"), QStringLiteral("Ctrl+O=57601"),
                        QStringLiteral("Ctrl+S=57603"), QStringLiteral("Ctrl+T=32777"),
                        QStringLiteral("Ctrl+Z=57643"),
                        QStringLiteral("Ctrl+X=57635"), QStringLiteral("Ctrl+C=57634"),
                        QStringLiteral("Ctrl+V=57637"), QStringLiteral("Alt+Backspace=57643"),
                        QStringLiteral("Shift+Del=57635"), QStringLiteral("Ctrl+Ins=57634"),
                        QStringLiteral("Shift+Ins=57637"), QStringLiteral("F6=57680"),
                        QStringLiteral("Shift+F6=57681")}));
}

TEST(ToolBarResource, ProgramRecordIsTheTwentyTwoByteLayout)
{
    const QByteArray data = ProgramResources().Load(shell::Resources::ToolBarName(128));
    // Eleven 16-bit words: version, image width, image height and item count, then the seven
    // items. 11 * 2 = 22.
    EXPECT_EQ(data.size(), 22);
    const std::optional<shell::ToolBarTemplate> layout = shell::ParseToolBarResource(data);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->imageWidth, 16);
    EXPECT_EQ(layout->imageHeight, 15);
    // The 0 is a separator: it takes a place among the seven items but has no image, hence six
    // buttons, which matches a strip 6 * 16 = 96 pixels wide.
    EXPECT_EQ(layout->items, (std::vector<unsigned>{32771, 32772, 32774, 32775, 32776, 0, 57664}));
    EXPECT_EQ(layout->ButtonCount(), 6);
}

TEST(ToolBarResource, RejectsRecordsItCannotUse)
{
    // Builds a record from 16-bit words, low byte first: 32771 is 0x8003 and becomes the bytes 03
    // 80.
    auto words = [](std::initializer_list<int> values) {
        QByteArray out;
        for (int v : values) {
            out.append(static_cast<char>(v & 0xFF));
            out.append(static_cast<char>((v >> 8) & 0xFF));
        }
        return out;
    };
    // Each row breaks one condition of the layout version, width, height, count, items. The header
    // needs four words, so three are too few, and the last row counts three items but holds two.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut short", words({1, 16, 15})},
        {"another version", words({2, 16, 15, 1, 32771})},
        {"no image width", words({1, 0, 15, 1, 32771})},
        {"no image height", words({1, 16, 0, 1, 32771})},
        {"fewer items than counted", words({1, 16, 15, 3, 32771, 32772})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(shell::ParseToolBarResource(c.data)) << c.what;
    // A count of zero with nothing after it is a valid record: the eight header bytes are enough.
    EXPECT_TRUE(shell::ParseToolBarResource(words({1, 16, 15, 0})));
}

// The bounding box of the pixels of one colour in one image.
QRect BoxOf(const QImage& image, QRgb colour)
{
    // Starts as a null rectangle, which a union ignores, so the first matching pixel alone sets
    // the box. If the colour does not occur, the result stays null with size 0 x 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts the pixels of one colour. Alpha is masked off because the button face is fully
// transparent yet still carries its colour.
int CountOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// A palette that maps the classic button colours onto themselves.
QPalette ClassicPalette()
{
    QPalette p;
    // Black, dark grey, light grey and white are the colours that LoadButtonImages swaps for these
    // four roles. Giving each role its own classic colour makes the swap a no-op, so tests see the
    // colours of the bitmap itself.
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::Light, Qt::white);
    return p;
}

TEST(ToolBarBitmap, IsA16Colour96By15Strip)
{
    const QByteArray data = ProgramResources().Load(shell::Resources::BitmapName(128));
    QBuffer buffer;
    buffer.setData(data);
    // The buffer is not opened here; QImageReader opens a closed device for reading by itself.
    QImageReader reader(&buffer, "BMP");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(96, 15));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 16);
    // Qt reads 4-bit bitmaps into an 8-bit indexed image, so the depth has to come from the data:
    // the file header takes 14 bytes and the bit count sits 14 bytes into the next header, 14 + 14
    // = 28.
    EXPECT_EQ(static_cast<unsigned char>(data[28]), 4) << "bits per pixel";
}

TEST(ToolBarBitmap, ImagesShowTheirSymbolsOnLightGrey)
{
    const auto images = shell::LoadButtonImages(
        ProgramResources().Load(shell::Resources::BitmapName(128)), 16, 15, 6, ClassicPalette());
    ASSERT_TRUE(images);
    // Stops the test if the count is off, because the references below index 0 to 5.
    ASSERT_EQ(images->size(), 6u);
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0), lime = qRgb(0, 0xFF, 0), navy = qRgb(0, 0, 0x80),
               red = qRgb(0xFF, 0, 0), yellow = qRgb(0xFF, 0xFF, 0), black = qRgb(0, 0, 0);
    // The images stand in the order of the record's buttons with the separator left out: 32771,
    // 32772, 32774, 32775, 32776, 57664.
    const QImage& play = (*images)[0];
    const QImage& pause = (*images)[1];
    const QImage& stop = (*images)[2];
    const QImage& reset = (*images)[3];
    const QImage& rotate = (*images)[4];
    const QImage& about = (*images)[5];

    EXPECT_EQ(BoxOf(play, lime).size(), QSize(7, 11));
    // The triangle points right: its widest row is its middle one, its tip on the right.
    const QRect playBox = BoxOf(play, lime);
    // QRect's right() is the last column inside the box, left + 6 for a width of 7. The centre row
    // must reach that column and the top row must not.
    EXPECT_EQ(play.pixel(playBox.right(), playBox.center().y()) & 0xFFFFFF, lime & 0xFFFFFF);
    EXPECT_NE(play.pixel(playBox.right(), playBox.top()) & 0xFFFFFF, lime & 0xFFFFFF);

    EXPECT_EQ(BoxOf(pause, navy).size(), QSize(8, 9));
    // Box and count together fix the shape: 8 x 9 = 72 pixels less the 2 x 9 gap leaves 54.
    EXPECT_EQ(CountOf(pause, navy), 2 * 3 * 9) << "two bars of 3 x 9";
    const QRect pauseBox = BoxOf(pause, navy);
    for (int dx : {3, 4})
        EXPECT_EQ(pause.pixel(pauseBox.left() + dx, pauseBox.top()) & 0xFFFFFF, grey & 0xFFFFFF);

    EXPECT_EQ(BoxOf(stop, navy).size(), QSize(7, 7));
    // 49 is 7 x 7, so the square has no holes.
    EXPECT_EQ(CountOf(stop, navy), 49);

    const QRect ring = BoxOf(reset, navy);
    EXPECT_GE(ring.width(), 13);
    EXPECT_LE(ring.width(), 15);
    // Open at the bottom, closed at the top.
    EXPECT_EQ(reset.pixel(8, 12) & 0xFFFFFF, grey & 0xFFFFFF);
    EXPECT_EQ(reset.pixel(8, 0) & 0xFFFFFF, navy & 0xFFFFFF);

    const QRect orbit = BoxOf(rotate, red);
    EXPECT_EQ(orbit.width(), 14);
    int ringRows = 0;
    for (int y = orbit.top(); y <= orbit.bottom(); ++y) {
        int n = 0;
        for (int x = 0; x < 16; ++x)
            n += (rotate.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF);
        // A row with several red pixels belongs to the ring; a row with just one is axis and is
        // not counted.
        ringRows += n > 1;
    }
    EXPECT_EQ(ringRows, 5) << "a ring 5 pixels high";
    EXPECT_GT(orbit.height(), 5) << "with the axis below it";

    // Fill and outline are measured as one box, since neither colour alone has to reach every edge
    // of the symbol.
    EXPECT_EQ((BoxOf(about, yellow) | BoxOf(about, black)).size(), QSize(10, 14));
    EXPECT_GT(CountOf(about, yellow), 0);
    EXPECT_GT(CountOf(about, black), 0);

    // Nothing else than the symbols' colours and the light grey.
    const QRgb allowed[] = {grey, lime, navy, red, yellow, black};
    for (const QImage& image : *images)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_TRUE(std::any_of(std::begin(allowed), std::end(allowed), [&](QRgb c) {
                    return (image.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
                }));
}

TEST(ToolBarBitmap, ClassicColoursBecomeTheSystemsButtonColoursOthersStay)
{
    // Every channel value differs, so mixed-up roles or channels cannot pass unnoticed.
    QPalette system;
    system.setColor(QPalette::ButtonText, QColor(1, 2, 3));
    system.setColor(QPalette::Dark, QColor(4, 5, 6));
    system.setColor(QPalette::Button, QColor(7, 8, 9));
    system.setColor(QPalette::Light, QColor(10, 11, 12));

    // A full-colour strip goes through the same mapping as the indexed one.
    QImage strip(4, 1, QImage::Format_RGB32);
    const QRgb in[] = {qRgb(0, 0, 0), qRgb(0x80, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0), qRgb(0xFF, 0xFF, 0xFF)};
    const QRgb out[] = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)};
    for (int x = 0; x < 4; ++x)
        strip.setPixel(x, 0, in[x]);
    QBuffer bmp;
    bmp.open(QIODevice::WriteOnly);
    ASSERT_TRUE(strip.save(&bmp, "BMP"));
    // Cutting the 4 x 1 strip into four 1 x 1 images puts strip pixel x at (0, 0) of image x.
    const auto mapped = shell::LoadButtonImages(bmp.data(), 1, 1, 4, system);
    ASSERT_TRUE(mapped);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ((*mapped)[x].pixel(0, 0) & 0xFFFFFF, out[x] & 0xFFFFFF) << x;

    const auto program = shell::LoadButtonImages(
        ProgramResources().Load(shell::Resources::BitmapName(128)), 16, 15, 6, system);
    ASSERT_TRUE(program);
    EXPECT_EQ((*program)[0].pixel(0, 0) & 0xFFFFFF, qRgb(7, 8, 9) & 0xFFFFFF) << "face";
    // The face pixel takes the palette's colour but has alpha 0, which is why the colour
    // comparisons mask alpha off.
    EXPECT_EQ(qAlpha((*program)[0].pixel(0, 0)), 0) << "through which the style's face shows";
    EXPECT_EQ((*program)[5].pixel(5, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF) << "outline";
    EXPECT_EQ(qAlpha((*program)[5].pixel(5, 0)), 255);
    EXPECT_GT(CountOf((*program)[0], qRgb(0, 0xFF, 0)), 0) << "green stays";
}

TEST(ToolBarBitmap, TooFewImagesOrNoBitmapIsRefused)
{
    const QByteArray data = ProgramResources().Load(shell::Resources::BitmapName(128));
    // Seven images need 7 * 16 = 112 columns and the strip has 96. The next call asks for 16 rows
    // where there are 15.
    EXPECT_FALSE(shell::LoadButtonImages(data, 16, 15, 7, ClassicPalette()));
    EXPECT_FALSE(shell::LoadButtonImages(data, 16, 16, 6, ClassicPalette()));
    EXPECT_FALSE(shell::LoadButtonImages(QByteArray("not a bitmap"), 16, 15, 6, ClassicPalette()));
    EXPECT_FALSE(shell::LoadButtonImages(QByteArray(), 16, 15, 6, ClassicPalette()));
}

TEST(ApplicationIcon, HoldsNineImagesIn48_32And16Pixels)
{
    const shell::Resources res = ProgramResources();
    // The icon is opened by path, not loaded as bytes, and one reader walks through all its
    // images.
    QImageReader reader(res.Path(shell::Resources::IconName(128)));
    EXPECT_EQ(reader.imageCount(), 9);
    QMap<int, int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        // A width seen for the first time starts at 0 in the map; three images for each of three
        // widths make the nine.
        ++sizes[image.width()];
    }
    EXPECT_EQ(sizes, (QMap<int, int>{{16, 3}, {32, 3}, {48, 3}}));
}

TEST(AboutDialogResource, LaysOutIconNameNoticeAndOk)
{
    const auto layout = shell::ParseDialogTemplate(ProgramResources().Load(shell::Resources::DialogName(100)));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->caption, QStringLiteral("About Zarvex"));
    EXPECT_EQ(layout->rect, QRect(0, 0, 235, 55));
    EXPECT_EQ(layout->pointSize, 8);
    ASSERT_EQ(layout->controls.size(), 4u);
    using Kind = shell::DialogControl::Kind;
    EXPECT_EQ(layout->controls[0].kind, Kind::Icon);
    // The same id that the application icon test reads through IconName(128).
    EXPECT_EQ(layout->controls[0].icon, 128u);
    EXPECT_EQ(layout->controls[0].rect, QRect(11, 17, 20, 20));
    EXPECT_EQ(layout->controls[1].text, QStringLiteral("Zarvex"));
    EXPECT_EQ(layout->controls[1].rect, QRect(40, 10, 119, 8));
    // Only checked for being present, so the notice can be reworded without touching the test.
    EXPECT_FALSE(layout->controls[2].text.isEmpty());
    EXPECT_EQ(layout->controls[2].rect, QRect(40, 25, 119, 8));
    EXPECT_EQ(layout->controls[3].kind, Kind::DefaultButton);
    EXPECT_EQ(layout->controls[3].id, 1);
    EXPECT_EQ(layout->controls[3].text, QStringLiteral("OK"));
    EXPECT_EQ(layout->controls[3].rect, QRect(178, 7, 50, 16));
}

TEST(AboutDialogResource, MalformedTemplatesAreRefused)
{
    // In order: no data, a JSON root that is not an object, a width of zero, and a control kind
    // that the parser does not know.
    const char* cases[] = {
        "",
        "[]",
        R"({"caption": "x", "cx": 0, "cy": 10})",
        R"({"caption": "x", "cx": 10, "cy": 10, "controls": [{"kind": "combobox"}]})",
    };
    for (const char* c : cases)
        EXPECT_FALSE(shell::ParseDialogTemplate(QByteArray(c))) << c;
}

}  // namespace
