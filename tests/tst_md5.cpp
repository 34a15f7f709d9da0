// MD5 as lower-case hex: the RFC 1321 test suite, the padding boundaries and the code page of
// characters beyond ASCII.
#include "service/Module_MD5.h"

#include <QtTest>

using namespace Module_MD5;

class TestMd5 : public QObject {
    Q_OBJECT

private slots:
    void digest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        // RFC 1321, appendix A.5 (a digest that starts with bytes below 16 keeps their zeros).
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << "a"
                           << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest"
                                        << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz"
                                  << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("alphanumerics") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                       << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("eighty digits") << QString("1234567890").repeated(8) << "57edf4a22be3c955ac49da2e2107b67a";
        // The padding boundaries: 55 characters fit one block, 56 to 119 take two, 120 take three.
        QTest::newRow("55") << QString(55, 'a') << "ef1772b6dff9a122358552954ad0df65";
        QTest::newRow("56") << QString(56, 'a') << "3b0c8ac703f828b04c6c197006d17218";
        QTest::newRow("63") << QString(63, 'a') << "b06521f39153d618550606be297466d5";
        QTest::newRow("64") << QString(64, 'a') << "014842d480b571495a4a0363793f7367";
        QTest::newRow("119") << QString(119, 'a') << "8a7bd0732ed6a28ce75f6dabc90e1613";
        QTest::newRow("120") << QString(120, 'a') << "5f61c0ccad4cac44c75ff505e1f1e537";
        // A password with the salt, as the login sends it.
        QTest::newRow("salted password") << "abcd50417362"
                                         << "5d95f4e2410f1a35df10a108c4a3e275";
        // Chinese characters count as their two Big5 bytes each; one the code page lacks as "?".
        QTest::newRow("Big5 name") << QString::fromUtf8("王小明") << "86ad2d7e2d821797bc711f30aa30cd31";
        QTest::newRow("outside the code page") << QString::fromUtf8("é") << "d1457b72c3fb323a2671125aef3eab5d";
    }

    void digest() {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QCOMPARE(Md5Hex(text), hex);
    }
};

QTEST_APPLESS_MAIN(TestMd5)
#include "tst_md5.moc"
