// A stand-in weather station for the tests: answers each "!0RA7" request on a serial device (one end of a
// socat pty pair) with a 16-byte reply of the given converter counts.
//   fake_station DEVICE [--counts W0,W1,W3,W7] [--silent] [--garble-first] [--zero-first] [--replies N]
// --garble-first sends counts no 12-bit converter gives first; --zero-first an all-zero reply (counts that
// pass, a reading no weather gives). --replies N exits after N replies, as a station unplugged mid-read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fake_station DEVICE [--counts W0,W1,W3,W7] [--silent] [--garble-first] "
                             "[--zero-first] [--replies N]\n");
        return 2;
    }
    int w[4] = {2048, 400, 3786, 1000};
    bool silent = false, garble = false, zero = false;
    long replies = -1;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--counts") && i + 1 < argc)
            std::sscanf(argv[++i], "%d,%d,%d,%d", &w[0], &w[1], &w[2], &w[3]);
        else if (!std::strcmp(argv[i], "--silent"))
            silent = true;
        else if (!std::strcmp(argv[i], "--garble-first"))
            garble = true;
        else if (!std::strcmp(argv[i], "--zero-first"))
            zero = true;
        else if (!std::strcmp(argv[i], "--replies") && i + 1 < argc)
            replies = std::atol(argv[++i]);
    }
    const int fd = ::open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    std::string in;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0) return 0; // nobody asks any more
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return 0;
        in.append(buf, static_cast<size_t>(n));
        size_t at;
        while ((at = in.find("!0RA7")) != std::string::npos) {
            in.erase(0, at + 5);
            if (silent) continue;
            if (replies == 0) return 0;
            unsigned char r[16] = {};
            const int pairs[4] = {0, 1, 3, 7};
            for (int k = 0; k < 4; ++k) {
                const int v = garble ? 0xFFFF : zero ? 0 : w[k];
                r[2 * pairs[k]] = static_cast<unsigned char>(v / 256);
                r[2 * pairs[k] + 1] = static_cast<unsigned char>(v % 256);
            }
            garble = zero = false;
            if (::write(fd, r, sizeof r) != static_cast<ssize_t>(sizeof r)) return 1;
            if (replies > 0) --replies;
        }
    }
}
