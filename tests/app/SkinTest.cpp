#include <gtest/gtest.h>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/ui/Skin.h"
#include "core/store/SkinFile.h"

using namespace lanze;

namespace {

class SkinOn : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SkinFile::ensure(dir.path()));
        ASSERT_TRUE(Skin::switchOn(SkinFile::path(dir.path())));
    }
    void TearDown() override { Skin::switchOff(); }
    QTemporaryDir dir;
};

// Pixels of the skin's arrow colour in the box's button strip at its right edge, its border left out.
int arrowPixels(QWidget& box) {
    const QImage shot = box.grab().toImage();
    if (const char* shots = getenv("LANZE_SCREENSHOTS")) {
        shot.save(
            QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("skin-%1.png").arg(box.objectName())));
    }
    const QColor arrow(0x3d, 0x6d, 0xa8);
    int n = 0;
    for (int x = shot.width() - 19; x < shot.width() - 2; ++x) {
        for (int y = 2; y < shot.height() - 2; ++y) {
            if (shot.pixelColor(x, y) == arrow) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace

TEST_F(SkinOn, EveryPictureTheSkinNamesIsThere) {
    static const QRegularExpression url(QStringLiteral(R"(url\(([^)]+)\))"));
    QStringList named;
    for (const QRegularExpressionMatch& m : url.globalMatch(SkinFile::defaultStyleSheet())) {
        named << m.captured(1);
        EXPECT_FALSE(QImage(m.captured(1)).isNull()) << m.captured(1).toStdString();
    }
    EXPECT_GE(named.size(), 4);
}

// Once the skin gives a box a border, the arrows of its buttons are the skin's to draw: without them
// the boxes showed broken stubs.
TEST_F(SkinOn, DropDownsDateEditorsAndNumberBoxesShowWholeArrows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto add = [&](QWidget* box, const char* name) {
        box->setObjectName(QString::fromUtf8(name));
        box->setFixedWidth(180);
        layout->addWidget(box);
    };
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("普通样式"), QStringLiteral("反馈三联单")});
    add(combo, "combo");
    auto* editable = new QComboBox;
    editable->setEditable(true);
    add(editable, "editableCombo");
    auto* calendar = new QDateEdit(QDate(2026, 12, 12));
    calendar->setCalendarPopup(true);
    add(calendar, "calendarDate");
    add(new QDateEdit(QDate(2026, 12, 12)), "date");
    add(new QTimeEdit(QTime(11, 30)), "time");
    auto* spin = new QSpinBox;
    spin->setValue(3);
    add(spin, "spin");
    auto* decimal = new QDoubleSpinBox;
    decimal->setValue(9.5);
    add(decimal, "decimal");
    window.show();

    // A drop-down shows one arrow (a row of nine pixels at its widest); a number box two.
    for (QWidget* box :
         {static_cast<QWidget*>(combo), static_cast<QWidget*>(editable), static_cast<QWidget*>(calendar)}) {
        EXPECT_GE(arrowPixels(*box), 20) << box->objectName().toStdString();
    }
    for (const char* name : {"date", "time", "spin", "decimal"}) {
        EXPECT_GE(arrowPixels(*window.findChild<QWidget*>(QString::fromUtf8(name))), 40) << name;
    }
}
