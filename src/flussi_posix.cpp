#include <unistd.h>

#include <cerrno>
#include <istream>
#include <ostream>
#include <streambuf>

#include "dialogo.h"
#include "flussi.h"

namespace {

// Legge dal descrittore `fd` a blocchi; una lettura non riuscita rende
// bad() il flusso `stato` e, per chi legge, è la fine dell'ingresso.
struct lettore : std::streambuf {
    int fd = 0;
    std::ios* stato = nullptr;
    char blocco[4096] = {};

    int_type underflow() override {
        ssize_t n = 0;
        do {
            n = read(fd, blocco, sizeof blocco);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            if (n < 0 && stato != nullptr) {
                stato->setstate(std::ios_base::badbit);
            }
            return traits_type::eof();
        }
        setg(blocco, blocco, blocco + n);
        return traits_type::to_int_type(blocco[0]);
    }
};

// Tiene ciò che si scrive finché il flusso non è scaricato, poi lo scrive
// sul descrittore `fd` tutto insieme.
struct scrittore : std::streambuf {
    int fd = 1;
    char blocco[1024] = {};

    scrittore() {
        setp(blocco, blocco + sizeof blocco);
    }

    int sync() override {
        const char* da = pbase();
        while (da < pptr()) {
            const ssize_t n = write(fd, da, static_cast<std::size_t>(pptr() - da));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return -1;
            }
            da += n;
        }
        setp(blocco, blocco + sizeof blocco);
        return 0;
    }

    int_type overflow(int_type c) override {
        if (sync() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
};

}  // namespace

int DialogoStandard() {
    lettore dentro;
    scrittore fuori;
    scrittore sbagli;
    sbagli.fd = 2;
    std::istream ingresso(&dentro);
    dentro.stato = &ingresso;
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    return Dialogo(ingresso, uscita, errori);
}
