#include "services/SecondaryAccountService.h"

#include "contracts/cargomind/CargomindRecord10.h"
#include "services/ApiConstants.h"
#include "services/ResponseReading.h"
#include "services/SecondaryApiClient.h"

using namespace Cargomind::ApiModels;
using Platform::Task;

Task<std::optional<CargomindRecord16>> SecondaryAccountService::LoginAsync(std::string userName, std::string password) {
    CargomindRecord10 login;
    login.FirstText = std::move(userName);
    login.SecondText = std::move(password);
    const auto reply = ServicesDetail::ReadIfSuccess<CargomindRecord16>(
        SecondaryApiClient::PostJsonAsync(ApiConstants::SecondaryLoginPath, login));
    co_return co_await reply;
}
