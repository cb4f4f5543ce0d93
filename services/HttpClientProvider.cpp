#include "services/HttpClientProvider.h"

using namespace Platform::Http;

std::shared_ptr<HttpClient> HttpClientProvider::CreateClient() {
    auto handler = std::make_shared<HttpClientHandler>();
    handler->AutomaticDecompression = DecompressionMethods::GZip | DecompressionMethods::Deflate;
    return std::make_shared<HttpClient>(handler);
}
