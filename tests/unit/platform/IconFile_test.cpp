#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>

#include "PrintQString.h"
#include "platform/ImageDecode.h"

// Found by the fuzzer (fuzz/corpus/ico/listed-size-null-pixmap.ico): frames of several shapes,
// two of them of one area (8x1 and 2x4). The icon picks among its pixmaps by area, so asked for
// 8x1 it scaled the 2x4 frame into that shape and gave nothing: a blank menu entry.
TEST(IconFile, EverySizeTheIconListsGivesAPicture) {
    const QByteArray mixedShapes = QByteArray::fromBase64(
        "AAABAAgAAAAEAAAAAQABAAAAAAAAAAABAAgIAAAAAAAAAAAAAAABAAgIAAAAAAAAAAAAAAAAAAAABAAAAAEAAQAAvwCqCAAAVQABAAAC7AAAAQAIAAAC"
        "BAAAAAEAAQAAAAAAAAAAAQAICAAAAAAAAAAAAAAAAQAICAAAAAAAAAAAAAAAAAAAAAQAAAAA");
    ASSERT_EQ(mixedShapes.size(), 141);
    QTemporaryDir dir;
    const QString path = dir.filePath("Icon.ico");
    ASSERT_TRUE(writeFile(path, mixedShapes));

    const QIcon icon = ImageDecode::loadIcon(path);
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    for (const QSize& s : icon.availableSizes()) EXPECT_FALSE(icon.pixmap(s).isNull()) << s.width() << "x" << s.height();
    // What a menu asks for still gives a picture.
    EXPECT_FALSE(icon.pixmap(QSize(16, 16)).isNull());
}
