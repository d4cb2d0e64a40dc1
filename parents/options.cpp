#include "options.h"
namespace parents {
std::variant<Options, QString> ReadOptions(int, const char* const*) { return Options{}; }
}
