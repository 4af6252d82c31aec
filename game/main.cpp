// The tessary executable: everything lives in the engine and game libraries.
#include "engine/base/Log.h"

int main() {
    engine::logMessage("TESSARY 1.05");
    return 0;
}
