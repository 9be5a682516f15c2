// Program entry: no arguments, environment or files are read; the toolkit takes over.
#include "platform/platform.h"

int main() { return zelkoria::platform::RunStartupWindow(); }
