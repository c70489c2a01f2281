// The program of an engine module's link check: it only has to link, with the whole module in it.
int main() { return 0; }
