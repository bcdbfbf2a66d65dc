/*
 * Holds a UTF-8 copy of the message for what() to point into.
 */
#include "core/errors/AppError.h"

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

const char *AppError::what() const noexcept
{
    return m_utf8.constData();
}
