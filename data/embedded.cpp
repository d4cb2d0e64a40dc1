#include "embedded.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function of the global namespace, so it is called from here.
static void RegisterEmbeddedResources()
{
    Q_INIT_RESOURCE(embedded);
}

namespace embedded {

void Register()
{
    RegisterEmbeddedResources();
}

}  // namespace embedded
