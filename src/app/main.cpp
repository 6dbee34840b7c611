#include <cstdio>

int main()
{
    std::puts("numbers: the game is not built yet");
    return 0;
}
