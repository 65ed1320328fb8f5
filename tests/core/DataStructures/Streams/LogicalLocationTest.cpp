#include "core/DataStructures/Streams/woxDIRLogicalLocation.h"
#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "tests/core/DataStructures/Streams/StreamTestSupport.h"

TEST(LogicalLocation, DescribesAServerWithoutItsPassword) {
    woxFTPLogicalLocation location;
    EXPECT_STREQ(location.getToString(), "Type=FTP Port=21");
    location.setName("FTP1");
    location.setHostName("\"srv1\"");
    location.setHostName(location.getHostName());
    location.setPort(5);
    location.setUserName("u1");
    location.setPassword("\"secret\"");
    location.setStartDirectory("/in");
    location.addInitCommand("TYPE I");
    location.addInitCommand("CWD in");
    EXPECT_STREQ(location.getToString(), "Type=FTP Port=21");
    EXPECT_EQ(location.toString(),
              "Type=FTP Name=FTP1 HostName=srv1 Port=05 UserName=u1 Password=**** StartDir=/in "
              "InitialCommands=TYPE I;CWD in;\r\n");
    EXPECT_STREQ(location.getPassword(), "\"secret\"");
}

TEST(LogicalLocation, AServerCannotBeReachedAndTheReaderKeepsItsStream) {
    woxFTPLogicalLocation location;
    location.setName("FTP1");
    woxIOStream reader(asBytes("kept"));
    EXPECT_EQ(test::messageThrownBy([&] { reader.open(&location, "file"); }), "E198: Null FTP Connection.");
    EXPECT_EQ(reader.getByte(), 'k');
}

TEST(LogicalLocation, ADirectoryGivesItsFileForReading) {
    woxDIRLogicalLocation location;
    location.setName("spool");
    location.setPathSuffixPattern("a\\b");
    location.setFileCount(3);
    EXPECT_EQ(location.toString(),
              "Type=DIR Name=spool DirectoryName=../perl/data PathSuffixPattern=a/b FileCount=3\r\n");

    const test::TempDir dir;
    dir.write("spool", test::field(FieldId::BeginDocument));
    location.setDirectoryName(dir.path().c_str());
    woxIOStream reader(&location);
    reader.open();
    EXPECT_EQ(reader.getSFIBlock()->id(), FieldId::BeginDocument);
}
