// SPDX-License-Identifier: MIT
// The lists' order: the same whatever number of threads sorts, and the same as comparing
// names one pair at a time with the collator: case aside, accents by the language, numbers
// by value, and names that collate equal in one fixed order.
#include "files/NameOrder.h"

#include <QCollator>
#include <QtTest>

#include <algorithm>
#include <random>

using files::NameOrder;

namespace {

// Stems that sort differently by case, accent, digits and language, some equal to others
// under the collator's rules; a name that is not text (an escaped byte) among them.
const QStringList kStems = {
    QStringLiteral("icono"),       QStringLiteral("Icono"),
    QStringLiteral("ICONO"),       QStringLiteral("\u00edcono"),
    QStringLiteral("\u00cdcono"),  QStringLiteral("ic\u00f3no"),
    QStringLiteral("zeta"),        QStringLiteral("\u00e9l"),
    QStringLiteral("el"),          QStringLiteral("El"),
    QStringLiteral("\u00f1u"),     QStringLiteral("nu"),
    QStringLiteral("oz"),          QStringLiteral("\u00e5r"),
    QStringLiteral("\u00e4r"),     QStringLiteral("ar"),
    QStringLiteral("\u00f6l"),     QStringLiteral("ol"),
    QStringLiteral("stra\u00dfe"), QStringLiteral("strasse"),
    QStringLiteral("Strasse"),     QStringLiteral("a b"),
    QStringLiteral("a-b"),         QStringLiteral("a_b"),
    QStringLiteral("ab"),          QStringLiteral("caf") + QChar(0xDCE9),
    QStringLiteral("\U0001F600"),  QStringLiteral("ll"),
    QStringLiteral("lz"),          QStringLiteral("ch"),
    QStringLiteral("cz"),
};
// Digits by value, with leading zeros (equal in value), between and after letters.
const QStringList kNumbers = {QStringLiteral("%1"), QStringLiteral("0%1"), QStringLiteral("-%1"),
                              QStringLiteral("%1b")};

// The comparison the lists have always sorted by, applied one pair at a time.
std::vector<QString> orderedPairwise(std::vector<QString> names, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

class NameOrderTest : public QObject {
    Q_OBJECT

private slots:
    void anyNumberOfThreadsSortsAsThePairwiseComparison_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("count");
        for (const char *name : {"es_ES", "en_US", "de_DE", "sv_SE"}) {
            // A few names (one piece), and enough for the work to be shared out.
            QTest::addRow("%s, 40 names", name) << QLocale(QString::fromLatin1(name)) << 40;
            QTest::addRow("%s, 12,000 names", name) << QLocale(QString::fromLatin1(name)) << 12'000;
        }
        // Either side of where the work begins to be shared out.
        const QLocale spanish(QLocale::Spanish, QLocale::Spain);
        QTest::addRow("es_ES, one name short of the least shared") << spanish << int(NameOrder::kLeastShared) - 1;
        QTest::addRow("es_ES, the least shared") << spanish << int(NameOrder::kLeastShared);
    }

    void anyNumberOfThreadsSortsAsThePairwiseComparison()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, count);
        std::vector<QString> names;
        for (int i = 0; int(names.size()) < count; ++i) {
            const QString &stem = kStems[i % kStems.size()];
            const QString number = kNumbers[(i / kStems.size()) % kNumbers.size()].arg(i / kStems.size());
            names.push_back(stem + number + (i % 3 == 0 ? QStringLiteral(".ico") : QStringLiteral(".ICO")));
        }
        std::shuffle(names.begin(), names.end(), std::mt19937(count));
        const std::vector<QString> expected = orderedPairwise(names, locale);
        for (int threads : {1, 2, 3, 4, 7}) {
            std::vector<QString> sorted = names;
            NameOrder::sort(sorted, locale, threads);
            QVERIFY2(sorted == expected, qPrintable(QStringLiteral("%1 threads").arg(threads)));
        }
    }

    // Names that tell apart a sort by keys from one by the collator, and one thread from
    // several: each kind many times over, so that the pieces the threads sort and the
    // stretches they merge begin and end among names that collate equal.
    void sharedAndUnsharedSortsAgreeOnTrickyNames_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QStringList cases;
        for (int spelling = 0; spelling < 64; ++spelling) {
            QString name = QStringLiteral("iconos");
            for (int at = 0; at < name.size(); ++at) {
                if (spelling & (1 << at))
                    name[at] = name[at].toUpper();
            }
            cases << name;
        }
        QTest::newRow("equal but for case") << cases;
        QTest::newRow("equal numbers, leading zeros")
            << QStringList{QStringLiteral("a7"),    QStringLiteral("a07"), QStringLiteral("a007"),
                           QStringLiteral("a0007"), QStringLiteral("a7."), QStringLiteral("a7a")};
        QTest::newRow("numbers past 64 bits")
            << QStringList{QStringLiteral("a18446744073709551615"), QStringLiteral("a18446744073709551616"),
                           QStringLiteral("a99999999999999999999999"), QStringLiteral("a100000000000000000000000"),
                           QStringLiteral("a9")};
        QTest::newRow("composed and combining accents")
            << QStringList{QStringLiteral("\u00edcono"), QStringLiteral("i\u0301cono"), QStringLiteral("\u00f1u"),
                           QStringLiteral("n\u0303u"),   QStringLiteral("icono"),       QStringLiteral("nu")};
        QTest::newRow("characters the collator ignores")
            << QStringList{QStringLiteral("icono"), QStringLiteral("ico\u00adno"), QStringLiteral("ic\u200bono"),
                           QStringLiteral("\u00adicono")};
        QTest::newRow("not text, and nearly nothing")
            << QStringList{QString(QChar(0xDCE9)),       QString(QChar(0xDC80)) + QChar(0xDCFF),
                           QStringLiteral("\U0001F600"), QStringLiteral("."),
                           QStringLiteral("-"),          QStringLiteral(" "),
                           QStringLiteral("0")};
    }

    void sharedAndUnsharedSortsAgreeOnTrickyNames()
    {
        QFETCH(QStringList, kinds);
        const QLocale locale(QLocale::Spanish, QLocale::Spain);
        // Each kind over and over, after one of three letters: the names after one letter
        // compare as their kinds do.
        std::vector<QString> names;
        for (int i = 0; names.size() < NameOrder::kLeastShared * 3 / 2; ++i)
            names.push_back(QChar(char16_t(u'a' + (i / kinds.size()) % 3)) + kinds[i % kinds.size()]);
        std::shuffle(names.begin(), names.end(), std::mt19937(7));
        const std::vector<QString> expected = orderedPairwise(names, locale);
        for (int threads : {1, 2, 4, 7}) {
            std::vector<QString> sorted = names;
            NameOrder::sort(sorted, locale, threads);
            QVERIFY2(sorted == expected, qPrintable(QStringLiteral("%1 threads").arg(threads)));
        }
    }
};

QTEST_MAIN(NameOrderTest)
#include "NameOrderTest.moc"
