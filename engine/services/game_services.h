#pragma once
// The phone game services: the interface (interfaces.h), its stand-in (standins.h) and the
// world's instance of it (services.h: gameServices, gameServicesStandIn, setGameServices).
#include "engine/services/services.h"
