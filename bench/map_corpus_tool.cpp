// Writes a folder of generated maps of real sizes (bench/map_corpus.h), for
// measuring --list-maps beside cat of the same files
// (bench/list_maps_measure):
//   fstarter_map_corpus DIR [COUNT]
#include <cstdio>
#include <cstdlib>

#include "map_corpus.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fstarter_map_corpus DIR [COUNT]\n");
    return 2;
  }
  WriteCorpus(argv[1], argc > 2 ? std::atoi(argv[2]) : 10000);
  return 0;
}
