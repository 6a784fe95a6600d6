/*
 * Runs a data-bound TPixImage against a real SQLite table. Tests write rows with plain SQL, move
 * the TPixDataSource to a record so that the control loads its photo column, and call Post to have
 * a changed picture written back. The stored bytes are then read with SQL again, past the control,
 * so loading and saving are checked separately. Damaged headers, empty fields, refused columns and
 * a data source that dies first are covered as well.
 */
#include "ImagingTestSupport.h"

#include "imaging/PixBlob.h"
#include "platform/pix/PixFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {
constexpr int32_t FormatBmp = 6;
}  // namespace

// A SQLite table "pictures" (id, name, photo) in a temporary folder, with a data source over
// it and a control linked to its photo column.
class PixMainDB : public ::testing::Test {
protected:
    // The table has to exist before the control is linked, because SetDataField rejects missing
    // columns and columns that are not blobs. The save format is left at its default of 5, which
    // cannot be written, so tests that expect a stored picture choose BMP themselves.
    void SetUp() override {
        {
            QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", Connection);
            Db.setDatabaseName(QString::fromStdString(Temp.Path("pictures.db")));
            ASSERT_TRUE(Db.open());
            ASSERT_TRUE(QSqlQuery(Db).exec("CREATE TABLE pictures (id INTEGER PRIMARY KEY, name TEXT, photo BLOB)"));
        }
        Source = std::make_unique<TPixDataSource>(Connection, "pictures", "id");
        Image = std::make_unique<TPixImage>(nullptr);
        Image->SetDataSource(Source.get());
        Image->SetDataField("photo");
    }
    // The order matters: the control goes before its data source, and both go before the
    // connection. Qt wants no QSqlDatabase or query object left on a connection when
    // removeDatabase is called; the temporary used for close() is gone by the end of its
    // statement.
    void TearDown() override {
        Image.reset();
        Source.reset();
        QSqlDatabase::database(Connection, false).close();
        QSqlDatabase::removeDatabase(Connection);
    }

    // Replaces the row when the id already exists, so a test can rewrite the same record in a
    // loop.
    void PutRow(int Id, const QVariant& Photo) {
        QSqlQuery Q(QSqlDatabase::database(Connection, false));
        Q.prepare("INSERT OR REPLACE INTO pictures (id, name, photo) VALUES (?, 'a', ?)");
        Q.addBindValue(Id);
        Q.addBindValue(Photo);
        ASSERT_TRUE(Q.exec());
    }
    // Reads the column straight from the table, so the result shows what was really stored and not
    // what the control holds.
    QVariant Photo(int Id) {
        QSqlQuery Q(QSqlDatabase::database(Connection, false));
        Q.prepare("SELECT photo FROM pictures WHERE id = ?");
        Q.addBindValue(Id);
        EXPECT_TRUE(Q.exec() && Q.next());
        return Q.value(0);
    }
    // The size is passed along because picture data contains zero bytes, at which a plain C string
    // would end.
    static QByteArray Bytes(const std::string& S) { return QByteArray(S.data(), static_cast<qsizetype>(S.size())); }

    // A BMP file of the 4 x 3 test picture.
    static std::string PictureFile() {
        TBitmapHandleRecord Page = TestPage(4, 3);
        std::string File;
        EXPECT_EQ(Pix_SaveBitmapMemory(File, &Page, FormatBmp, 24, 0, nullptr), PIX_SUCCESS);
        Pix_FreeBitmap(&Page);
        return File;
    }
    // True when the control shows the 4 x 3 test picture (inverted when Inverted).
    void ExpectTestPicture(bool Inverted) {
        ASSERT_TRUE(Image->ImageAllocated());
        ASSERT_EQ(Image->BitmapWidth(), 4);
        ASSERT_EQ(Image->BitmapHeight(), 3);
        for (int32_t Y = 0; Y < 3; ++Y)
            for (int32_t X = 0; X < 4; ++X)
                EXPECT_EQ(PixelOf(*Image->Bitmap(), X, Y), TestColor(0, X, Y) ^ (Inverted ? 0xFFFFFFu : 0u));
    }

    // The members outlive TearDown, so the database is already closed by the time Temp is
    // destroyed.
    const QString Connection = "PixMainDB";
    TTempFolder Temp;
    std::unique_ptr<TPixDataSource> Source;
    std::unique_ptr<TPixImage> Image;
};

TEST_F(PixMainDB, LoadsBareAndTaggedFieldsWhenTheRecordChanges) {
    const std::string File = PictureFile();
    // The 32-byte header is built by hand: 8 characters, a 16-byte part that begins with 0x20, and
    // 8 more characters. 0x20 is 32, the header's own length, so the loader has to take the start
    // of the picture from that field instead of assuming 24.
    const struct { const char* Name; std::string Blob; } Cases[] = {
        {"bare", File},
        {"header 24", PixBlobMake(File)},
        {"header 32", "PIXLBLOB" + std::string("\x20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16) + "12345678" + File},
    };
    int Id = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        PutRow(++Id, Bytes(C.Blob));
        Source->SetRecordKey(Id);
        EXPECT_EQ(Image->LastError(), PIX_SUCCESS);
        ExpectTestPicture(false);
        EXPECT_EQ(Image->FileInfoFormat(), FormatBmp);
    }
}

TEST_F(PixMainDB, HostileHeaderLengthsLeaveTheControlEmpty) {
    const std::string File = PictureFile();
    const std::string Blob = PixBlobMake(File);
    const uint32_t N = static_cast<uint32_t>(Blob.size());
    // The header length is wrong in four ways: zero, shorter than a real header, the largest
    // 32-bit value, and one byte more than the whole blob holds.
    for (const uint32_t Length : {0u, 8u, 0xFFFFFFFFu, N + 1}) {
        SCOPED_TRACE(Length);
        std::string Hostile = Blob;
        // The length sits at offset 8, lowest byte first. A length of 8 is written as 08 00 00 00.
        for (int I = 0; I < 4; ++I) Hostile[8 + I] = static_cast<char>((Length >> (8 * I)) & 0xFF);
        PutRow(1, Bytes(Hostile));
        PutRow(2, Bytes(Blob));
        // The good row is loaded first, so that an empty control afterwards proves the bad row
        // cleared the old picture.
        Source->SetRecordKey(2);
        ASSERT_TRUE(Image->ImageAllocated());

        Image->SetEnableMethodErrors(false);
        Source->SetRecordKey(1);
        EXPECT_EQ(Image->LastError(), PIX_ERROR_FILE_FORMAT);
        EXPECT_FALSE(Image->ImageAllocated());

        Image->SetEnableMethodErrors(true);
        // Setting the key the source already has loads the record again, which is why the error
        // can be provoked a second time, now as an exception.
        EXPECT_THROW(Source->SetRecordKey(1), EPixImageError);
        EXPECT_FALSE(Image->ImageAllocated());
    }
}

TEST_F(PixMainDB, NullOrEmptyFieldClearsThePictureWithoutError) {
    PutRow(1, Bytes(PictureFile()));
    // Row 2 holds a real SQL NULL, row 3 a blob of zero length. Both count as having no picture.
    PutRow(2, QVariant(QMetaType(QMetaType::QByteArray)));
    PutRow(3, QByteArray(""));
    for (const int Id : {2, 3}) {
        // Going back to row 1 gives each round a picture to clear.
        Source->SetRecordKey(1);
        ASSERT_TRUE(Image->ImageAllocated());
        Source->SetRecordKey(Id);
        EXPECT_FALSE(Image->ImageAllocated());
        EXPECT_EQ(Image->LastError(), PIX_SUCCESS);
    }
}

TEST_F(PixMainDB, ChangedPictureIsStoredBehindTheHeaderWhenPosted) {
    PutRow(1, Bytes(PictureFile()));
    Source->SetRecordKey(1);
    Image->SetDataSaveFormat(FormatBmp);
    Source->Post();  // nothing changed: the field keeps the bare file
    EXPECT_EQ(Photo(1).toByteArray(), Bytes(PictureFile()));

    ASSERT_EQ(Image->Invert(), PIX_SUCCESS);
    Source->Post();
    const QByteArray Stored = Photo(1).toByteArray();
    // Without this check, a shorter blob would make the subtraction of 24 below wrap round to a
    // huge length.
    ASSERT_GE(Stored.size(), 24);
    const std::string Header(Stored.constData(), 24);
    const uint32_t Length = static_cast<uint32_t>(Stored.size() - 24);
    // The expected header is made from a dummy body of the same length, since the comparison
    // covers the first 24 bytes and not the picture itself. "BM" right behind it marks the start
    // of the BMP file.
    EXPECT_EQ(Header, PixBlobMake(std::string(Length, '\0')).substr(0, 24));
    EXPECT_EQ(Stored.mid(24, 2), QByteArray("BM"));

    // Loads the record afresh, so the inverted picture checked next comes from the table and not
    // from memory.
    Source->SetRecordKey(1);
    ExpectTestPicture(true);
}

TEST_F(PixMainDB, PostWithoutPictureClearsTheField) {
    PutRow(1, Bytes(PictureFile()));
    Source->SetRecordKey(1);
    ASSERT_EQ(Image->Load("", 0, 1, 0), PIX_SUCCESS);  // no pages: the control is emptied
    ASSERT_FALSE(Image->ImageAllocated());
    // Emptying the control counts as a change, so Post writes NULL here instead of keeping the old
    // bytes.
    Source->Post();
    EXPECT_TRUE(Photo(1).isNull());
}

TEST_F(PixMainDB, ReadOnlyLinkAndFailedSaveStoreNothing) {
    const QByteArray File = Bytes(PictureFile());
    PutRow(1, File);
    Source->SetRecordKey(1);
    Image->SetReadOnly(true);
    ASSERT_EQ(Image->Invert(), PIX_SUCCESS);
    Source->Post();
    EXPECT_EQ(Photo(1).toByteArray(), File);

    // Format 5, the default after assigning a data source, is one the engine cannot write.
    Image->SetReadOnly(false);
    EXPECT_EQ(Image->DataSaveFormat(), 5);
    Source->Post();
    // A failed save does not throw out of Post, although method errors are on; it shows only in
    // LastError.
    EXPECT_NE(Image->LastError(), PIX_SUCCESS);
    EXPECT_EQ(Photo(1).toByteArray(), File);
    // The change is still pending: a later post in a format that works stores it.
    Image->SetDataSaveFormat(FormatBmp);
    Source->Post();
    EXPECT_NE(Photo(1).toByteArray(), File);
}

TEST_F(PixMainDB, DataSourceSwitchesSaveSettingsAndFieldMustBeABlob) {
    TPixImage Fresh(nullptr);
    EXPECT_EQ(Fresh.DataSaveQuality(), -1);
    Fresh.SetDataSource(Source.get());
    EXPECT_EQ(Fresh.DataSaveBits(), 24);
    EXPECT_EQ(Fresh.DataSaveFormat(), 5);
    EXPECT_EQ(Fresh.DataSaveQuality(), -5);
    EXPECT_EQ(Fresh.DataSource(), Source.get());

    try {
        Fresh.SetDataField("name");
        FAIL() << "a text column was accepted";
    } catch (const EInvalidFieldType& E) {
        EXPECT_STREQ(E.what(), "TPixImage.DataField can only be connected to columns of type Blob");
    }
    // Neither refused name is kept, so DataField stays empty until a valid column is set.
    EXPECT_THROW(Fresh.SetDataField("nosuch"), EDatabaseError);
    EXPECT_EQ(Fresh.DataField(), "");
    Fresh.SetDataField("photo");
    EXPECT_EQ(Fresh.DataField(), "photo");
}

TEST_F(PixMainDB, DestroyedDataSourceLeavesTheControlUnlinked) {
    PutRow(1, Bytes(PictureFile()));
    Source->SetRecordKey(1);
    // The reverse of the order in TearDown: the source dies while the control is still linked to
    // it. Invert then changes the picture and must not reach for the destroyed source.
    Source.reset();
    EXPECT_EQ(Image->DataSource(), nullptr);
    EXPECT_NO_THROW(Image->Invert());
}
