import pytest


def pytest_addoption(parser):
    parser.addoption('--swarm-tool', required=True, help='the zarvex-swarm program')
    parser.addoption('--render-tool', required=True, help='the zarvex-render program')


@pytest.fixture(scope='session')
def tools(request):
    return {'zarvex-swarm': request.config.getoption('--swarm-tool'),
            'zarvex-render': request.config.getoption('--render-tool')}
