// SPDX-License-Identifier: MIT
// The one error type every runtime service throws: a number and a description.
#include "RuntimeError.h"

namespace base {

// Builds all of an error's text in the constructor: the standard description for the number, then
// the detail if there is one, then a UTF-8 copy for what(). The accessors afterwards only read
// what was stored.
RuntimeError::RuntimeError(int number, const QString &detail)
    : number_(number), description_(standardDescription(number))
{
    // Number 53 with detail "a.txt" reads "No se ha encontrado el archivo: a.txt".
    if (!detail.isEmpty())
        description_ += QStringLiteral(": ") + detail;
    // Converted last so that it includes the detail, and kept as a member because what() returns a
    // pointer into it.
    what_ = description_.toStdString();
}

QString RuntimeError::standardDescription(int number)
{
    switch (number) {
    case ErrorNumber::InvalidCall:
        return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case ErrorNumber::OutOfMemory:
        return QStringLiteral("Memoria insuficiente");
    case ErrorNumber::BadFileName:
        return QStringLiteral("Nombre o número de archivo incorrecto");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("No se ha encontrado el archivo");
    case ErrorNumber::DeviceIO:
        return QStringLiteral("Error de E/S en el dispositivo");
    case ErrorNumber::DeviceUnavailable:
        return QStringLiteral("Dispositivo no disponible");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permiso denegado");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("Error de acceso a la ruta o al archivo");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("No se ha encontrado la ruta de acceso");
    case ErrorNumber::InvalidPicture:
        return QStringLiteral("Imagen no válida");
    // Other numbers share this general text; number() still returns the one given.
    default:
        return QStringLiteral("Error definido por la aplicación o por el objeto");
    }
}

} // namespace base
