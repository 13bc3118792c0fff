// SPDX-License-Identifier: MIT
// The files the decoder tests make, kept as seeds for the fuzz targets when asked.
#include "FuzzSeeds.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace testing_support {

void FuzzSeeds::write(const char *variable, const QByteArray &bytes)
{
    const QString seeds = qEnvironmentVariable(variable);
    if (seeds.isEmpty())
        return;
    QFile out(seeds + QLatin1Char('/') +
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

} // namespace testing_support
