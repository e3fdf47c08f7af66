#include "Vokami/Programm.h"

int main(int argc, char** argv) {
    return Programm::laufe(argc, argv);
}
