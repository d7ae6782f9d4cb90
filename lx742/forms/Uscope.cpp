#include "Uscope.h"
