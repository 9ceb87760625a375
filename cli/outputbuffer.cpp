#include "cli/outputbuffer.h"

#include <cerrno>
#include <ostream>
#include <unistd.h>

OutputBuffer::OutputBuffer(int fd) : m_fd(fd) { setp(m_buffer, m_buffer + sizeof m_buffer); }

bool OutputBuffer::writeOut(const char* data, std::size_t size)
{
    while (size > 0 && m_error == 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return m_error == 0;
}

bool OutputBuffer::flushBuffer()
{
    const bool written = writeOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return written;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c)
{
    if (!flushBuffer())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize OutputBuffer::xsputn(const char* s, std::streamsize n)
{
    if (m_error != 0)
        return 0;
    const auto size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        traits_type::copy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // More than the buffer holds: what is buffered first, then the rest directly.
    if (!flushBuffer() || !writeOut(s, size))
        return 0;
    return n;
}

int OutputBuffer::sync() { return flushBuffer() ? 0 : -1; }

int outputError(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const OutputBuffer*>(out.rdbuf());
    return buffer ? buffer->error() : 0;
}
