// Program entry. Placeholder until the SDL platform is built.
int main() { return 0; }
