#include "programma.h"

int main() {
    return DialogoStandard();
}
