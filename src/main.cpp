#include "flussi.h"

int main() {
    return DialogoStandard();
}
