#pragma once

#include <iosfwd>
#include <streambuf>

// A stream buffer that writes to a file descriptor and keeps the error
// number of the first write that failed, which std::cout's own buffer
// forgets. After a failure it takes nothing more, so the stream goes bad.
class OutputBuffer : public std::streambuf {
public:
    explicit OutputBuffer(int fd);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // The error number of the failed write; 0 while none failed.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool writeOut(const char* data, std::size_t size);
    bool flushBuffer();

    int m_fd;
    int m_error = 0;
    char m_buffer[8192];
};

// The error number of the failed write of `out`, when it writes through an
// OutputBuffer and one failed; else 0.
int outputError(const std::ostream& out);
