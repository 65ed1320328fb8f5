#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

#include "core/DataStructures/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(afp-triplets): the triplet parser.
woxTripletParser* woxGlobalDSPool::getTripletParser() {
    throwNotBuilt("Reading triplets");
}

woxTripletParser* woxTripletParser::initialize() {
    throwNotBuilt("Reading triplets");
}

void woxTripletParser::parse(TripletMask&, TripletMask&, woxStructuredField*) {
    throwNotBuilt("Reading triplets");
}

void woxTripletParser::repeatedTriplets(TripletMask, TripletMask, int, woxStructuredField*) {
    throwNotBuilt("Reading triplets");
}
