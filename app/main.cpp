#include "engine/core/engine.h"
int main() { engine::Engine e; e.Frame(1/60.f); return 0; }
