#include "engine/core/singleton.h"

int main() {
    InitSingletonList();
    return 1;
}
