#include "globalne.h"

namespace wzornik {

WzornikGlobals& globalne()
{
    static WzornikGlobals g;
    return g;
}

} // namespace wzornik
